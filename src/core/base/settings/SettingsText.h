#pragma once
// How a flag is stored: "True" or "False".

#include <QString>

inline QString BoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
