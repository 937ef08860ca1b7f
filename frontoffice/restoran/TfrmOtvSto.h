#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"
#include "data/DBGrid.h"

namespace kasomir {

class TfrmArtMain;

// The free-tables picker "Slobodni stolovi": a table number typed or a row of the free
// tables picked closes it with the table's number in IzabraniSto; closing it otherwise
// picks nothing.
class TfrmOtvSto : public ModalModel {
    Q_OBJECT
public:
    explicit TfrmOtvSto(TfrmArtMain& dm);
    QString windowName() const override { return QStringLiteral("TfrmOtvSto"); }
    static QString caption() { return QStringLiteral("Slobodni stolovi"); }
    void onShow() override { IzabraniSto.clear(); }

    Label Label1{QStringLiteral("BROJ STOLA")};
    TextField Edit1;
    DBGrid DBGrid1;
    // The picked table's number; empty when none was picked.
    QString IzabraniSto;

    // Enter in the number field: a free table of that number is picked; otherwise the
    // picker stays open.
    void Edit1Enter();

private:
    void izaberi(qint32 brojStola);

    TfrmArtMain& dm_;
};

} // namespace kasomir
