/*
 * Builds the window from the TfrmIzvestaji model: a column of buttons at the left and two group
 * boxes at the right, with the controls placed at fixed coordinates and tied to their parts of the
 * model. No report logic is here; what a button does is up to the model. The model also drives the
 * window, which is resized on widthChanged and ends on closeRequested.
 */
#include "reports/qt/IzvestajiWindow.h"

#include "core/bind/Placed.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kasomir {

IzvestajiWindow::IzvestajiWindow(TfrmIzvestaji& m, QWidget* owner) : QDialog(owner)
{
    setObjectName(m.windowName());
    setWindowTitle(QStringLiteral("Izvestaji"));
    setFixedSize(m.width(), TfrmIzvestaji::Height);
    // The size is fixed, so a new width has to be set here; the height stays the same.
    connect(&m, &TfrmIzvestaji::widthChanged, this, [this](int w) { setFixedSize(w, TfrmIzvestaji::Height); });
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    // The order of the entries is the order on screen, from top to bottom.
    const struct {
        Button* model;
        const char* name;
    } left[] = {
        {&m.BtnDnevniArt, "BtnDnevniArt"},       {&m.BtnPeriodicniArt, "BtnPeriodicniArt"},
        {&m.BtnDnevniStope, "BtnDnevniStope"},   {&m.BtnPeriodicniStope, "BtnPeriodicniStope"},
        {&m.BtnPromet, "BtnPromet"},             {&m.BtnDnevniKasiri, "BtnDnevniKasiri"},
        {&m.BtnPeriodicniKasiri, "BtnPeriodicniKasiri"}, {&m.BtnKnjigaKuhinje, "BtnKnjigaKuhinje"},
        {&m.BtnKnjigaSanka, "BtnKnjigaSanka"},   {&m.BtnLagerLista, "BtnLagerLista"},
        {&m.BtnGrupe, "BtnGrupe"},               {&m.BtnMinLager, "BtnMinLager"},
        {&m.BtnBestSale, "BtnBestSale"},
    };
    int top = 8;
    for (const auto& b : left) {
        // A height of 32 plus a gap of 5 makes the step of 37, so the thirteenth button starts at
        // 8 + 12 * 37 = 452 and ends at 484.
        placedButton(this, *b.model, b.name, {12, top, 206, 32});
        top += 37;
    }

    auto* panel1 = new QGroupBox(m.Panel1Caption.caption(), this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setGeometry(236, 8, 330, 100);
    bind(m.Panel1, panel1);
    // Coordinates count from the panel's corner: 15 here is 236 + 15 = 251 in the window.
    placedButton(panel1, m.BtnDnevni, "BtnDnevni", {15, 40, 140, 40});
    placedButton(panel1, m.BtnPresek, "BtnPresek", {175, 40, 140, 40});

    auto* panel2 = new QGroupBox(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setGeometry(236, 120, 330, 250);
    bind(m.Panel2, panel2);
    const struct {
        TextField* model;
        const char* name;
        const char* caption;
        int left;
    } boxes[] = {{&m.EdtOd, "EdtOd", "OD", 15}, {&m.EdtDo, "EdtDo", "DO", 175}};
    for (const auto& b : boxes) {
        auto* l = new QLabel(QLatin1String(b.caption), panel2);
        l->setGeometry(b.left, 15, 40, 22);
        auto* e = new QLineEdit(panel2);
        e->setObjectName(QLatin1String(b.name));
        e->setGeometry(b.left, 40, 140, 26);
        bind(*b.model, e);
    }
    placedButton(panel2, m.BtnPeriodicni, "BtnPeriodicni", {15, 85, 300, 32});
    placedButton(panel2, m.BtnPoOperaterima, "BtnPoOperaterima", {15, 125, 300, 32});
    placedButton(panel2, m.BtnPoOdeljenjima, "BtnPoOdeljenjima", {15, 165, 300, 32});
    placedButton(panel2, m.BtnPoArtiklima, "BtnPoArtiklima", {15, 205, 300, 32});
}

} // namespace kasomir
