/*
 * Builds a throwaway logbook file in a temporary folder, with one Pictures row per given path,
 * opened through a dataset and data source that control tests can bind to. It also counts the
 * pixels of an offscreen grab that match a colour test.
 */
#pragma once
// A small logbook of picture rows for the control tests, and pixel helpers for offscreen grabs.

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"

#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

class PictureRows {
public:
    // Rows get keys 1, 2, 3 in the order of the paths, so row i + 1 holds paths[i].
    explicit PictureRows(const QStringList& paths) {
        db.open(dir.filePath("p.flb"), "secret12", platform::db::Connection::OpenMode::Create);
        db.executeScript("CREATE TABLE Pictures (Idx INTEGER PRIMARY KEY, Picture TEXT(255));");
        for (int i = 0; i < paths.size(); ++i) {
            platform::db::Statement st(
                db, "INSERT INTO Pictures (Idx, Picture) VALUES (:idx, :picture)");
            st.bind(":idx", i + 1);
            st.bind(":picture", paths[i]);
            st.execute();
        }
        dataset.setTable("Pictures", {"Idx"});
        dataset.open();
    }

    QString File(const QString& name) const { return dir.filePath(name); }
    // A picture file of one colour.
    QString SavePicture(const QString& name, QSize size, QColor colour) const {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(File(name)));
        return File(name);
    }

    // Members are built top to bottom, so the folder exists before the connection opens a file in
    // it. They are torn down in reverse, so the source and dataset go before the connection they
    // use.
    QTemporaryDir dir;
    platform::db::Connection db;
    platform::db::Dataset dataset{db};
    platform::db::DataSource source{&dataset};
};

// Pixels of `rect` for which `match` holds.
inline int CountPixels(const QImage& image, const QRect& rect,
                       const std::function<bool(QColor)>& match) {
    int n = 0;
    // Clipping to the image first keeps pixelColor from being asked about points outside it, and a
    // rectangle wholly outside counts 0.
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (match(image.pixelColor(x, y)))
                ++n;
    return n;
}

// Comparing rgb() values leaves alpha out, so only the red, green and blue channels decide a
// match.
inline std::function<bool(QColor)> Is(QColor colour) {
    return [colour](QColor c) { return c.rgb() == colour.rgb(); };
}
inline std::function<bool(QColor)> IsNot(QColor colour) {
    return [colour](QColor c) { return c.rgb() != colour.rgb(); };
}
