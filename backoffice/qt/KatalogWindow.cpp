/*
 * Lays out the catalogue dialog with fixed coordinates and wires its widgets to a KatalogArtikala
 * model, which does the actual work. Text and button clicks reach the model through bindings,
 * while grid keys and title clicks go through the DBGridView callbacks. Keys in the search boxes
 * pass through eventFilter before the boxes see them. Closing is the model's decision: reject only
 * asks it, and closeRequested ends the dialog.
 */
#include "backoffice/qt/KatalogWindow.h"

#include "backoffice/qt/DBGridView.h"
#include "backoffice/qt/DBNavigatorView.h"
#include "backoffice/qt/SearchBoxKeys.h"
#include "core/bind/Bind.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kasomir {

KatalogWindow::KatalogWindow(KatalogArtikala& m, QWidget* owner) : QDialog(owner), model_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(m.Caption.caption());
    setFixedSize(800, 499);
    // Calls QDialog::done directly, since reject would only ask the model again.
    connect(&m, &ModalModel::closeRequested, this, [this] { QDialog::done(Accepted); });

    const struct {
        TextField* model;
        const char* name;
        const char* caption;
        int left;
        int width;
    } boxes[] = {{&m.edtTraziSifra, "edtTraziSifra", "Sifra", 8, 110},
                 {&m.edtTraziBarkod, "edtTraziBarkod", "Barkod", 128, 150},
                 {&m.EditTrazi, "EditTrazi", "Naziv", 288, 300}};
    for (const auto& b : boxes) {
        auto* label = new QLabel(QLatin1String(b.caption), this);
        label->setGeometry(b.left, 4, b.width, 16);
        auto* w = new QLineEdit(this);
        w->setObjectName(QLatin1String(b.name));
        w->setGeometry(b.left, 20, b.width, 24);
        bind(*b.model, w);
        w->installEventFilter(this);
        // Kept so that eventFilter, which serves all three boxes, can tell this one apart.
        if (b.model == &m.edtTraziBarkod)
            barkod_ = w;
        // The name box has the focus when the window comes up.
        if (b.model == &m.EditTrazi)
            w->setFocus();
    }

    auto* grid = new DBGridView(m.DBGrid1, this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setGeometry(8, 52, 784, 340);
    grid->onEnter = [&m] { m.izaberi(); };
    grid->onTitleClick = [&m](int column) { m.DBGrid1TitleClick(column); };
    // With this callback set, Delete no longer reaches the table's own key handling. It acts in
    // the group column and does nothing in the others.
    grid->onDelete = [&m](const QString& field) {
        if (field.compare(QStringLiteral("SIFGRUPA"), Qt::CaseInsensitive) == 0)
            m.obrisiGrupu();
    };
    grid->setLookup(QStringLiteral("SIFGRUPA"), m.grupe(), QStringLiteral("SIFGRUPA"), QStringLiteral("NAZIV"));

    auto* navigator = new DBNavigatorView(m.DBNavigator1, this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->setGeometry(8, 398, 240, 26);

    const struct {
        Button* model;
        const char* name;
        QRect where;
    } buttons[] = {{&m.btnAFLoad, "btnAFLoad", {8, 432, 150, 28}},
                   {&m.btnAFSave, "btnAFSave", {164, 432, 150, 28}},
                   {&m.BtnPrometSave, "BtnPrometSave", {320, 432, 170, 28}},
                   {&m.BitBtn1, "BitBtn1", {496, 432, 140, 28}},
                   {&m.BtnSastavnica, "BtnSastavnica", {8, 464, 150, 28}},
                   {&m.BtnPrenesi, "BtnPrenesi", {164, 464, 150, 28}},
                   {&m.BtnPromenaCena, "BtnPromenaCena", {320, 464, 170, 28}}};
    for (const auto& b : buttons) {
        auto* w = new QPushButton(this);
        w->setObjectName(QLatin1String(b.name));
        w->setGeometry(b.where);
        // Push buttons in a dialog are auto-default, so Enter could press one of them; here Enter
        // is meant for picking.
        w->setAutoDefault(false);
        bind(*b.model, w);
    }
}

// Escape and the title bar's close button both arrive here.
void KatalogWindow::reject() { model_.zatvori(); }

bool KatalogWindow::eventFilter(QObject* watched, QEvent* e)
{
    // Focus changes are reported to the model but not consumed, because the line edit needs them
    // itself for its cursor and selection.
    if (watched == barkod_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        model_.setEdtTraziBarkodFocused(e->type() == QEvent::FocusIn);
    // Returning true keeps the key from the line edit and from the dialog. Down passes true to
    // traziKeyDown and Up passes false.
    if (searchBoxKey(e, [this](bool down) { model_.traziKeyDown(down); }, [this] { model_.izaberi(); }))
        return true;
    return QDialog::eventFilter(watched, e);
}

} // namespace kasomir
