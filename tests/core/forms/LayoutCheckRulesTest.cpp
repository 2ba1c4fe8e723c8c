// The layout check's own rules on small windows made for them: what it counts as a fault, and the
// catcher that reaches every window shown, a modal dialog from inside its own loop.

#include "support/ui/FormsTestApp.h"
#include "support/ui/LayoutCheck.h"

#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class LayoutCheckRulesTest : public FormsTest {};

struct ComboCase {
    const char* what;
    bool editable;
    QStringList items;
    int current;
    int width;
    QString fault; // the fault's start after the window's name; empty: none
};

} // namespace

TEST_F(LayoutCheckRulesTest, AComboBoxShowsItsCurrentTextAndItsWidestItemWhole) {
    const QString longItem = QStringLiteral("A value far wider than the field");
    const ComboCase cases[] = {
        {"wide enough", false, {"1.5", "2.0", longItem}, 0, 400, {}},
        {"current text cut", false, {"1.5", longItem}, 1, 80, "Box: \"" + longItem + "\" needs"},
        {"another item cut",
         false,
         {"1.5", longItem},
         0,
         80,
         "Box: \"item " + longItem + "\" needs"},
        {"editable, an item cut", true, {"1.5", longItem}, 0, 80, "Box: \"item " + longItem},
        {"no items", false, {}, -1, 40, {}},
    };
    for (const ComboCase& c : cases) {
        QWidget window;
        window.setObjectName(QStringLiteral("Window"));
        auto* combo = new QComboBox(&window);
        combo->setObjectName(QStringLiteral("Box"));
        combo->setEditable(c.editable);
        combo->addItems(c.items);
        combo->setCurrentIndex(c.current);
        combo->setGeometry(0, 0, c.width, combo->sizeHint().height());
        window.resize(c.width + 10, 60);
        window.show();
        QStringList faults;
        for (const QString& f : layoutcheck::Faults(window))
            if (f.contains(QLatin1String("/ Box:")))
                faults << f.mid(f.indexOf(QLatin1String("/ ")) + 2);
        if (c.fault.isEmpty()) {
            EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << faults.join("\n").toStdString();
        } else {
            ASSERT_EQ(faults.size(), 1) << c.what << ": " << faults.join("\n").toStdString();
            EXPECT_TRUE(faults[0].startsWith(c.fault)) << c.what << ": " << faults[0].toStdString();
        }
    }
}

TEST_F(LayoutCheckRulesTest, EveryWindowShownIsHandledOnceAndClosedAModalOneFromItsOwnLoop) {
    QStringList handled;
    layoutcheck::ShownWindows shown([&](QWidget& window) {
        handled << window.objectName() + (window.isModal() ? " modal" : "");
    });
    QWidget plain;
    plain.setObjectName(QStringLiteral("Plain"));
    plain.show();
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("Dialog"));
    EXPECT_EQ(dialog.exec(), QDialog::Rejected) << "the catcher answers the dialog";
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.Waiting(), 0);
    EXPECT_FALSE(plain.isVisible()) << "closed once handled";
    EXPECT_EQ(handled, (QStringList{"Plain", "Dialog modal"}));
}
