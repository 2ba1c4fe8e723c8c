#pragma once
// Test data shared by the compressed-logbook codec's tests.
#include <QByteArray>
#include <QRandomGenerator>

// `n` bytes of a fixed-seed random stream: data the format cannot shrink.
inline QByteArray randomBytes(int n, quint32 seed) {
    QRandomGenerator g(seed);
    QByteArray b(n, '\0');
    for (auto& c : b)
        c = char(g.bounded(256));
    return b;
}
