#pragma once
// What QJsonDocument passes over in silence or names only in its own words: a key given twice in
// one object (it keeps the last), and the number text it could not read. For a tool's messages.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <optional>
#include <set>
#include <vector>

namespace toolargs {

// The dotted name ("Orvisto.Depth") of the first key given twice in one object of `json`, text
// that parses as JSON; nothing when every key is once in its object.
inline std::optional<QString> RepeatedJsonKey(const QByteArray& json) {
    struct TFrame {
        bool Object, ExpectKey;
        QString Path, LastKey;
        std::set<QString> Keys;
    };
    std::vector<TFrame> stack;
    const auto named = [](const QString& path, const QString& key) {
        return path.isEmpty() ? key : path + QLatin1Char('.') + key;
    };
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
                    return named(top.Path, key);
                top.ExpectKey = false;
                top.LastKey = key;
            }
            i = end;
        } else if (c == '{' || c == '[') {
            QString path;
            if (!stack.empty())
                path = stack.back().Object ? named(stack.back().Path, stack.back().LastKey)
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

// The number text around `offset` in `json` (where the parser stopped at a number it could not
// read, such as 1e400); empty when there is none.
inline QByteArray NumberTextAt(const QByteArray& json, qsizetype offset) {
    const auto inNumber = [&](qsizetype at) {
        return at >= 0 && at < json.size() && QByteArray("0123456789+-.eE").contains(json[at]);
    };
    qsizetype begin = std::min(offset, json.size());
    while (!inNumber(begin) && begin > 0 && inNumber(begin - 1))
        --begin;
    while (inNumber(begin - 1))
        --begin;
    qsizetype end = begin;
    while (inNumber(end))
        ++end;
    return json.mid(begin, end - begin);
}

} // namespace toolargs
