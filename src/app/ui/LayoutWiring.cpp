/*
 * Connects the layout manager to the main window and the dive window. CreateLayoutForm fills a set
 * of links with the main window's view and cursor actions, its background controls, and callbacks
 * that read and write the colour tags in the main window's View. The callbacks that reach the dive
 * window look it up through the context on each call. While it is missing they do nothing or
 * return 0. The context owns the form, and the Layout action brings it forward.
 * ConnectDiveWindowLayout wires the view signals only if the dive window already exists.
 */
#include "app/ui/LayoutWiring.h"

#include "core/base/AppContext.h"
#include "core/base/Registry.h"
#include "core/ui/Main.h"
#include "diveview/ui/DiveForm.h"
#include "diveview/ui/LayoutForm.h"
#include "platform/settings/FormStorage.h"

#include <QColorDialog>

namespace {

// Stored colours are integers with red in the low byte.
QColor colourOf(int value) {
    // Worked example: 0x336699 gives red 0x99, green 0x66, blue 0x33. Bits above the low 24 are
    // dropped.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int valueOf(const QColor& c) {
    // The inverse of colourOf without alpha: valueOf(colourOf(v)) equals v & 0xFFFFFF.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

void CreateLayoutForm(TAppContext& context, TMainForm& mainForm) {
    TMainForm* main = &mainForm;
    // Captures the context by reference, so the context must outlive the links.
    auto diveForm = [&context] { return context.Window<TDiveForm>(); };
    TLayoutLinks links;
    links.ViewPanels = main->ViewPanels;
    links.ViewRemarks = main->ViewRemarks;
    links.ViewTemperature = main->ViewTemperature;
    links.ViewPictures = main->ViewPictures;
    links.ViewFish = main->ViewFish;
    links.CursorLine = main->CursorLine;
    links.CursorCross = main->CursorCross;
    links.CursorDiver = main->CursorDiver;
    links.Background = {main->BackgroundColor1, main->BackgroundColor2, main->BackgroundColor3};
    links.CursorColour = [main] { return main->View.CursorLineTag; };
    links.SetCursorColour = [main, diveForm](int colour) {
        // The main window's tag is written even when there is no dive window yet.
        main->View.CursorLineTag = colour;
        if (TDiveForm* form = diveForm())
            form->SetCursorColour(colour);
    };
    links.StyleColour = [main](int style) { return main->View.BackgroundTag.at(style); };
    links.SetStyleColour = [main](int style, int colour) {
        main->View.BackgroundTag.at(style) = colour;
    };
    links.SetBackground = [diveForm](const QImage& picture) {
        if (TDiveForm* form = diveForm())
            form->SetBackgroundPicture(picture);
    };
    links.RemarksFontSize = [diveForm] {
        TDiveForm* form = diveForm();
        // 0 stands for the size while no dive window exists.
        return form ? form->RemarksFontSize() : 0;
    };
    links.SetRemarksFontSize = [diveForm](int size) {
        if (TDiveForm* form = diveForm())
            form->SetRemarksFontSize(size);
    };
    links.ChooseColour = [main](int initial) -> std::optional<int> {
        const QColor c = QColorDialog::getColor(colourOf(initial), main, QString(),
                                                QColorDialog::DontUseNativeDialog);
        // Cancelling the dialog gives an invalid colour, reported as no choice.
        if (!c.isValid())
            return std::nullopt;
        return valueOf(c);
    };
    // The context takes ownership. The form's placement is kept under the "Layout" section of the
    // user settings.
    TLayoutForm* form = Own(
        context, std::make_unique<TLayoutForm>(std::move(links),
                                               std::make_unique<platform::settings::FormStorage>(
                                                   UserSettings(), QStringLiteral("Layout")),
                                               main));
    // Raising and activating bring an already open form to the front.
    main->SetActionHandler(main->LayoutAction, [form] {
        form->show();
        form->raise();
        form->activateWindow();
    });
    // With the form as context object, the connection ends when the form is destroyed.
    QObject::connect(main, &TMainForm::BackgroundColoursSet, form, [form](int c1, int c2, int c3) {
        form->DrawBackgroundStyle1(c1);
        form->DrawBackgroundStyle2(c2);
        form->DrawBackgroundStyle3(c3);
    });
    QObject::connect(main, &TMainForm::BackgroundChosen, form, &TLayoutForm::ApplyStyle);
}

void ConnectDiveWindowLayout(TAppContext& context, TMainForm& mainForm) {
    // Looked up once: a dive window created after this call gets none of these connections.
    TDiveForm* form = context.Window<TDiveForm>();
    if (!form)
        return;
    QObject::connect(&mainForm, &TMainForm::PanelsShown, form, &TDiveForm::ShowPanels);
    QObject::connect(&mainForm, &TMainForm::RemarksShown, form, &TDiveForm::ShowRemarks);
    QObject::connect(&mainForm, &TMainForm::TemperatureShown, form, &TDiveForm::ShowTemperature);
    QObject::connect(&mainForm, &TMainForm::PicturesShown, form, &TDiveForm::ShowPictures);
}
