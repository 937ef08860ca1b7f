#include "frontoffice/rastavljanje/qt/RastaviTureWindow.h"

#include "core/bind/BindChoices.h"
#include "core/bind/Placed.h"

#include <QListWidget>
#include <QTableWidget>

namespace kasomir {

RastaviTureWindow::RastaviTureWindow(TfrmRastaviTure& m, QWidget* owner)
    : DelimicniWindow(m, TfrmRastaviTure::caption(), owner)
{
    auto* ture = placed<QListWidget>(this, m.ListTure, "ListTure", {8, 8, 80, 400});
    // Reached by Tab: the arrows choose a round and Enter loads it as a double click does.
    ture->setFocusPolicy(Qt::TabFocus);
    setPointSize(ture, 12);
    connect(ture, &QListWidget::itemDoubleClicked, &m, [&m, ture](QListWidgetItem* item) {
        m.ListTureDblClick(ture->row(item));
    });
    // The round's lines are shown without their order-line numbers.
    lista(m.ListTuraStampa, "ListTuraStampa", {96, 8, 586, 400})->setColumnHidden(0, true);
    keysToModel();
}

} // namespace kasomir
