#include "frontoffice/qt/FreeTextWindow.h"

#include "core/bind/Bind.h"
#include "core/bind/BindChoices.h"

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

    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setGeometry(8, 8, 396, 240);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    bind(m.Memo1, memo);

    auto* normal = new QRadioButton(this);
    normal->setObjectName(QStringLiteral("rbNormal"));
    normal->setGeometry(16, 258, 100, 22);
    bind(m.rbNormal, normal);
    auto* bold = new QRadioButton(this);
    bold->setObjectName(QStringLiteral("rbBold"));
    bold->setGeometry(16, 286, 100, 22);
    bind(m.rbBold, bold);

    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setGeometry(232, 280, 80, 28);
    bind(m.BtnOK, ok);
    auto* otkaz = new QPushButton(this);
    otkaz->setObjectName(QStringLiteral("BtnOtkaz"));
    otkaz->setGeometry(320, 280, 80, 28);
    bind(m.BtnOtkaz, otkaz);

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
