/*
 * Shows one picture file, named by the application context's linked-image path, in a window of its
 * own. Each showing reads the file again, decoding it no larger than the client size the fit would
 * give it. It then sizes and places the window around the picture within the screen's available
 * area. A missing or unreadable file is replaced by a drawn message picture that goes through the
 * same path. Resizes by the user are passed through AspectResize against the picture's own size.
 * m_adjusting marks the window's own resizes so that resizeEvent leaves them alone.
 */
#include "logbook/ui/ImageViewer.h"

#include "core/base/AppContext.h"
#include "logbook/ImageViewFit.h"
#include "logbook/LinkedImageLayout.h"
#include "logbook/ui/DBImageConst.h"
#include "logbook/ui/DBLinkedImage.h"
#include "platform/picture/PictureFiles.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace pic = platform::picture;

// The picture, stretched over the whole client area.
class TImageView : public QWidget {
public:
    using QWidget::QWidget;
    // Drawn scaled to the whole widget, so its proportions on screen are those of the client area
    // that the form keeps.
    QImage Image;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Before any picture is set, nothing is drawn and the background shows.
        if (!Image.isNull())
            painter.drawImage(rect(), Image);
    }
};

TImageViewForm::TImageViewForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_image(new TImageView(this)) {
    setWindowTitle(SPictureViewCaption());
    auto* layout = new QVBoxLayout(this);
    // No margins: the image view is the whole client area, so client size and picture size are the
    // same thing in the fit code.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_image);
    resize(640, 480);
}

QSize TImageViewForm::FrameSize() const {
    // Outer window size minus client size: what the decorations add. FitToPicture and resizeEvent
    // use it to convert between client and outer sizes.
    return frameGeometry().size() - size();
}

void TImageViewForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs on every show, not just the first, so hiding and showing again picks up a changed
    // LinkedImagePath.
    FormShow();
}

void TImageViewForm::FormShow() {
    const QString path = AppContext().LinkedImagePath;
    m_image->setToolTip(path);
    // Decoded at the size the window shows it: no larger than the screen allows.
    const pic::PictureRead read = pic::ReadPictureFile(
        path, LinkedPictureLimits(), [this](QSize stated) { return FitInput(stated).Client; });
    switch (read.Outcome) {
    case pic::PictureOutcome::Loaded:
        // The stated size, if the file gives one, sets the proportions kept later. Otherwise the
        // decoded image's own size does.
        SetPicture(read.Image, read.Stated.isValid() ? read.Stated : read.Image.size());
        FitToPicture();
        break;
    case pic::PictureOutcome::Missing:
        ShowPictureMessage(SImageFileNotFound());
        break;
    case pic::PictureOutcome::Unreadable:
        ShowPictureMessage(SInvalidPicture());
        break;
    }
}

void TImageViewForm::SetPicture(const QImage& picture, QSize own) {
    m_picture = picture;
    // Kept apart from the picture, whose decoded size may be smaller than this own size.
    m_pictureSize = own;
    m_image->Image = picture;
    m_image->update();
}

TFitResult TImageViewForm::FitInput(QSize picture) const {
    const QSize frame = FrameSize();
    const QScreen* s = screen();
    // Without a screen, a 640 x 480 area at the origin stands in for the work area.
    const QRect screenArea = s ? s->availableGeometry() : QRect(0, 0, 640, 480);
    const QSize fullClient = screenArea.size() - frame;
    return ::FitToPicture({picture, pos(), frame, fullClient, 0, screenArea.topLeft()});
}

void TImageViewForm::FitToPicture() {
    const QSize frame = FrameSize();
    const TFitResult fit = FitInput(m_pictureSize);
    // Guards both calls, so resizeEvent does not pass this size through AspectResize.
    m_adjusting = true;
    resize(fit.Client);
    move(fit.WindowPos);
    m_adjusting = false;
    // Recorded as an outer size, the form AspectResize compares against on the next user resize.
    m_lastAccepted = fit.Client + frame;
}

void TImageViewForm::ShowPictureMessage(const QString& text) {
    AppContext().Prompts().beep(platform::Beep::Error);
    QImage message(320, 240, QImage::Format_RGB32);
    message.fill(palette().color(QPalette::Button));
    {
        QPainter painter(&message);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::ButtonText));
        const QFontMetrics fm(font());
        // Both text lines are positioned within the 240-pixel-high message picture.
        const TMessageLines lines = MessageLinesY(240, -fm.height());
        auto centred = [&](const QString& line, int y) {
            painter.drawText(QRect(0, y, 320, fm.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        };
        centred(text, lines.MessageY);
        centred(FileNameOf(AppContext().LinkedImagePath), lines.NameY);
    }
    // The message picture is fitted like any other: the window takes its 320 x 240 proportions.
    SetPicture(message, message.size());
    FitToPicture();
}

void TImageViewForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_adjusting)
        return;
    const QSize frame = FrameSize();
    const auto kept = AspectResize(m_pictureSize, frame, m_lastAccepted, size() + frame);
    // No result: the new size is left as it is and m_lastAccepted stays unchanged.
    if (!kept)
        return;
    m_lastAccepted = *kept;
    // Resizes again only when AspectResize changed the size. The guard keeps that resize from
    // coming back into this method.
    if (*kept != size() + frame) {
        m_adjusting = true;
        resize(*kept - frame);
        m_adjusting = false;
    }
}

void TImageViewForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

TImageViewForm* ImageViewForm() {
    return AppContext().Window<TImageViewForm>();
}
