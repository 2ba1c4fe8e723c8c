#pragma once
// What QJsonDocument passes over in silence or names only in its own words: a key given twice in
// one object (it keeps the last), and the number text it could not read. For a tool's messages.

#include "platform/json/RepeatedJsonKey.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <optional>

namespace toolargs {

// The dotted name ("Orvisto.Depth") of the first key given twice in one object of `json`, text
// that parses as JSON; nothing when every key is once in its object.
inline std::optional<QString> RepeatedJsonKey(const QByteArray& json) {
    const std::optional<QStringList> path = platform::json::RepeatedJsonKey(json);
    return path ? std::optional<QString>(path->join(QLatin1Char('.'))) : std::nullopt;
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
