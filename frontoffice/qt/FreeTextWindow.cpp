#include "frontoffice/qt/FreeTextWindow.h"

#include "core/bind/BindChoices.h"
#include "core/bind/Placed.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kasomir {

FreeTextWindow::FreeTextWindow(TFrmFreeText& m, QWidget* owner) : QWidget(owner, Qt::Window), model_(m)
{
    setObjectName(QStringLiteral("TFrmFreeText"));
    setWindowTitle(TFrmFreeText::caption());
    setFixedSize(TFrmFreeText::Width, TFrmFreeText::Height);

    placed<QPlainTextEdit>(this, m.Memo1, "Memo1", {8, 8, 396, 240})->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    placed<QRadioButton>(this, m.rbNormal, "rbNormal", {16, 258, 100, 22});
    placed<QRadioButton>(this, m.rbBold, "rbBold", {16, 286, 100, 22});

    placed<QPushButton>(this, m.BtnOK, "BtnOK", {232, 280, 80, 28});
    placed<QPushButton>(this, m.BtnOtkaz, "BtnOtkaz", {320, 280, 80, 28});

    connect(&m, &TFrmFreeText::showRequested, this, [this] {
        show();
        raise();
        activateWindow();
    });
    connect(&m, &TFrmFreeText::closeRequested, this, &QWidget::hide);
}

bool FreeTextWindow::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        model_.FormActivate();
    return QWidget::event(e);
}

} // namespace kasomir
