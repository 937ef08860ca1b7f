/*
 * Builds a fixed-size dialog by hand and ties its boxes, list and button to a TForm6 model, which
 * holds the values and decides what happens. Enter in an input does not press the button: an event
 * filter catches it and calls the model's handler for that control. A close request from the model
 * ends the dialog.
 */
#include "reports/qt/Form6Window.h"

#include "core/bind/Bind.h"
#include "core/bind/BindChoices.h"
#include "reports/qt/DateBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kasomir {

Form6Window::Form6Window(TForm6& m, QWidget* owner) : QDialog(owner), m_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(QStringLiteral("Najprodavaniji artikli"));
    setFixedSize(380, 250);
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    const auto label = [this](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 24);
    };
    label(QStringLiteral("Prikazi"), 20, 24, 60);
    label(QStringLiteral("najprodavanijih artikala"), 150, 24, 200);
    label(QStringLiteral("Period"), 20, 70, 60);
    label(QStringLiteral("Kriterijum"), 20, 116, 80);

    auto* edit1 = new QLineEdit(this);
    edit1->setObjectName(QStringLiteral("Edit1"));
    edit1->setGeometry(84, 24, 56, 24);
    bind(m.Edit1, edit1);
    // Shows the model's starting text; dateBox does the same for the two date boxes.
    edit1->setText(m.Edit1.text());

    QLineEdit* od = dateBox(m.edtDatumOD, "edtDatumOD", this);
    od->setGeometry(84, 70, 90, 24);
    QLineEdit* doDana = dateBox(m.edtDatumPrometa, "edtDatumPrometa", this);
    doDana->setGeometry(184, 70, 90, 24);

    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("ComboBox1"));
    combo->setGeometry(104, 116, 170, 26);
    bind(m.ComboBox1, combo);

    auto* stampaj = new QPushButton(this);
    stampaj->setObjectName(QStringLiteral("BtnStampaj"));
    stampaj->setGeometry(130, 180, 120, 32);
    // QDialog makes its buttons autoDefault, and Enter could then click this one.
    stampaj->setAutoDefault(false);
    bind(m.BtnStampaj, stampaj);

    // eventFilter tells these four apart by object name, so a further control added here needs a
    // branch there, or its Enter runs ComboBox1Enter.
    for (QWidget* w : {static_cast<QWidget*>(edit1), static_cast<QWidget*>(od), static_cast<QWidget*>(doDana),
                       static_cast<QWidget*>(combo)})
        w->installEventFilter(this);
    edit1->setFocus();
}

bool Form6Window::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Enter is the keypad's key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString name = watched->objectName();
            if (name == QStringLiteral("Edit1"))
                m_.Edit1Enter();
            else if (name == QStringLiteral("edtDatumOD"))
                m_.edtDatumODEnter();
            else if (name == QStringLiteral("edtDatumPrometa"))
                m_.edtDatumPrometaEnter();
            else
                m_.ComboBox1Enter();
            // True stops the key here, so neither the control nor QDialog acts on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kasomir
