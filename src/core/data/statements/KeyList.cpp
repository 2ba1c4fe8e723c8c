/*
 * Expands ":keys" into numbered parameters, binds the keys to them and splits long lists so that
 * each statement keeps at most MaxKeysPerStatement keys. Each chunk's text is expanded for that
 * chunk's size, then bound with BindKeys.
 */
#include "core/data/statements/KeyList.h"

#include "platform/db/Statement.h"

#include <QStringList>
#include <algorithm>

namespace {
const QString KeysName = QStringLiteral(":keys");

QString KeyParameter(std::size_t i) {
    return KeysName + QString::number(i);
}
} // namespace

QString WithKeyParameters(const QString& sql, std::size_t count) {
    QStringList names;
    // At least one name is made, so a count of 0 still leaves ":keys0" for BindKeys to set to
    // NULL; a count of 3 gives ":keys0, :keys1, :keys2".
    for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i)
        names << KeyParameter(i);
    QString out = sql;
    return out.replace(KeysName, names.join(QStringLiteral(", ")));
}

void BindKeys(platform::db::Statement& st, const std::vector<qint64>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        st.bind(KeyParameter(i), keys[i]);
    // An empty list matches nothing: its one parameter stays NULL.
    if (keys.empty())
        st.bind(KeyParameter(0), QVariant());
}

std::vector<std::vector<qint64>> KeyChunks(const std::vector<qint64>& keys) {
    std::vector<std::vector<qint64>> out;
    // 1200 keys give chunks of 500, 500 and 200, in their original order.
    for (std::size_t at = 0; at < keys.size(); at += MaxKeysPerStatement) {
        const std::size_t end = std::min(keys.size(), at + MaxKeysPerStatement);
        out.emplace_back(keys.begin() + std::ptrdiff_t(at), keys.begin() + std::ptrdiff_t(end));
    }
    return out;
}
