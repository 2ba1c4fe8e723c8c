// One paint of a linked picture showing a 24-megapixel JPEG (6000 x 4000) in a 200 x 100 control,
// stretched with its proportions kept, as the editor's picture grids show a photo. The file is
// read afresh at every paint. Goal: well under 100 ms (a whole decode took about 430 ms). For
// reference, the same photo decoded whole and then drawn small.

#include "logbook/ui/DBLinkedImage.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "linkedimage_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a static application would be torn down after Qt's own thread storage.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// A 24-megapixel photo with some detail for the encoder.
bool WritePhoto(const QString& path) {
    QImage image(6000, 4000, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width() * 3; ++x)
            line[x] = uchar((x * 7 + y * 3) & 0xff);
    }
    return image.save(path, "jpeg", 90);
}

void BM_PaintLargeJpegInSmallControl(benchmark::State& state) {
    app();
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    if (!WritePhoto(photo)) {
        state.SkipWithError("cannot write the photo");
        return;
    }
    platform::db::Connection db;
    db.open(dir.filePath(QStringLiteral("p.flb")), QStringLiteral("secret12"),
            platform::db::Connection::OpenMode::Create);
    db.executeScript(
        QStringLiteral("CREATE TABLE Pictures (Idx INTEGER PRIMARY KEY, Picture TEXT);"));
    {
        platform::db::Statement st(db, QStringLiteral("INSERT INTO Pictures VALUES (1, :p)"));
        st.bind(QStringLiteral(":p"), photo);
        st.execute();
    }
    platform::db::Dataset rows(db);
    rows.setTable(QStringLiteral("Pictures"));
    rows.open();
    platform::db::DataSource source(&rows);
    TDBLinkedImage image;
    image.resize(200, 100);
    image.SetStretch(true);
    image.SetKeepProportions(true);
    image.SetDataField(QStringLiteral("Picture"));
    image.SetDataSource(&source);
    QPixmap target(200, 100);
    for (auto _ : state)
        image.render(&target);
}
BENCHMARK(BM_PaintLargeJpegInSmallControl)->Unit(benchmark::kMillisecond);

void BM_ReferenceWholeDecodeDrawnSmall(benchmark::State& state) {
    app();
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    if (!WritePhoto(photo)) {
        state.SkipWithError("cannot write the photo");
        return;
    }
    QPixmap target(200, 100);
    for (auto _ : state) {
        const auto read = platform::picture::ReadPictureFile(photo, LinkedPictureLimits());
        QPainter painter(&target);
        painter.drawImage(QRect(0, 0, 150, 100), read.Image);
    }
}
BENCHMARK(BM_ReferenceWholeDecodeDrawnSmall)->Unit(benchmark::kMillisecond);

} // namespace
