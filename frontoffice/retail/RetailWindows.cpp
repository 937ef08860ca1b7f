#include "frontoffice/retail/RetailWindows.h"

#include "data/Table.h"

namespace kasomir {

void prikaziRacuneNajnovijePrvo(Table& racuni, BillsList* list)
{
    const QString newestFirst = QStringLiteral("GODINA DESC, BROJ DESC");
    if (!list) {
        racuni.setSort(newestFirst);
        return;
    }
    // The list reads the bills as it opens: closed here with their order set, they are read
    // once, in that order, and not first here and then again there.
    racuni.checkBrowseMode();
    racuni.close();
    racuni.setSort(newestFirst);
    list->PrikaziRacune();
}

} // namespace kasomir
