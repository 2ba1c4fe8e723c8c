#pragma once
// The picture viewer: one picture file, named by the context's LinkedImagePath, in a window of its
// own sized to the picture within the screen; resizing keeps the picture's aspect ratio. A missing
// or unreadable file beeps and shows a message picture instead; the window stays usable.
//
// Created once at start; callers hide and show it again so each showing reads the current path.
// UI thread only.

#include "logbook/ImageViewFit.h"

#include <QImage>
#include <QWidget>

class TImageViewForm : public QWidget {
    Q_OBJECT
public:
    explicit TImageViewForm(QWidget* parent = nullptr);

    const QImage& Picture() const { return m_picture; }
    void FitToPicture();
    void ShowPictureMessage(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void SetPicture(const QImage& picture, QSize own);
    QSize FrameSize() const;
    TFitResult FitInput(QSize picture) const;

    class TImageView* m_image;
    QImage m_picture;    // as decoded: at most the size shown
    QSize m_pictureSize; // the picture's own size, whose proportions the window keeps
    QSize m_lastAccepted;
    bool m_adjusting = false;
};

// The application context's instance; null until the program block creates it.
TImageViewForm* ImageViewForm();
