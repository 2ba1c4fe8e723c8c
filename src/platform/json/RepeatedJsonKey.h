#pragma once
// QJsonDocument keeps the last of two equal keys in one object and says nothing; a reader that
// must refuse such a text finds the key in the (valid) text first.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

namespace platform::json {

// The keys from the top down to the first key given twice in one object of `json`, text that
// parses as JSON (an array adds no key); nothing when every key is once in its object.
inline std::optional<QStringList> RepeatedJsonKey(const QByteArray& json) {
    struct TFrame {
        bool Object, ExpectKey;
        QStringList Path;
        QString LastKey;
        std::set<QString> Keys;
    };
    std::vector<TFrame> stack;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            qsizetype end = i + 1;
            while (end < json.size() && json[end] != '"')
                end += json[end] == '\\' ? 2 : 1;
            if (!stack.empty() && stack.back().Object && stack.back().ExpectKey) {
                TFrame& top = stack.back();
                // The key as JSON reads it, escapes and all.
                const QByteArray literal = '[' + json.mid(i, end - i + 1) + ']';
                const QString key = QJsonDocument::fromJson(literal).array().at(0).toString();
                if (!top.Keys.insert(key).second)
                    return top.Path + QStringList{key};
                top.ExpectKey = false;
                top.LastKey = key;
            }
            i = end;
        } else if (c == '{' || c == '[') {
            QStringList path;
            if (!stack.empty())
                path = stack.back().Object ? stack.back().Path + QStringList{stack.back().LastKey}
                                           : stack.back().Path;
            stack.push_back({c == '{', c == '{', path, {}, {}});
        } else if ((c == '}' || c == ']') && !stack.empty()) {
            stack.pop_back();
        } else if (c == ',' && !stack.empty() && stack.back().Object) {
            stack.back().ExpectKey = true;
        }
    }
    return std::nullopt;
}

} // namespace platform::json
