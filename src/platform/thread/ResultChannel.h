#pragma once
// ResultChannel<T>: hands values of T from a worker to receivers on the UI thread by a queued
// signal. Receivers get their own copy; no receiver reads a worker's fields.
//
// Threads: create it on the UI thread (its owner's), declared before the worker that posts to it
// so that it outlives the worker; post() from any thread; every receiver runs queued on its
// context's thread, never inside post().

#include <QObject>
#include <QVariant>

#include <utility>

namespace platform::thread {

// The signal carrier of every ResultChannel (moc takes no templates).
class ResultRelay : public QObject {
    Q_OBJECT
signals:
    void arrived(const QVariant& value);
};

template <class T> class ResultChannel {
public:
    void post(T value) { emit relay_.arrived(QVariant::fromValue(std::move(value))); }

    // `receive(T)` runs on `context`'s thread; the connection ends with `context`.
    template <class F> QMetaObject::Connection connect(const QObject* context, F receive) {
        return QObject::connect(
            &relay_, &ResultRelay::arrived, context,
            [receive = std::move(receive)](const QVariant& value) { receive(value.value<T>()); },
            Qt::QueuedConnection);
    }

private:
    ResultRelay relay_;
};

} // namespace platform::thread
