#pragma once

#include "core/ChoiceControls.h"
#include "core/Controls.h"
#include "dialogs/ModalModel.h"
#include "reports/layouts/TqrBestSale.h"

namespace kasomir {

class Dialogs;
class Scheduler;
class TfrmArtMain;

namespace report {
class ReportViewer;
}

// The best-sellers dialog "Najprodavaniji artikli": how many articles, the optional period and
// the order (by quantity or by amount), then the report in the preview.
class TForm6 : public ModalModel {
    Q_OBJECT
public:
    TForm6(TfrmArtMain& dm, Dialogs& dialogs, report::ReportViewer& viewer, Scheduler& clock);
    QString windowName() const override { return QStringLiteral("TForm6"); }
    void onShow() override;

    TextField Edit1;
    TextField edtDatumOD;
    TextField edtDatumPrometa;
    ItemList ComboBox1{{QStringLiteral("Po kolicini"), QStringLiteral("Po iznosu")}};
    Button BtnStampaj{QStringLiteral("&Stampaj")};

    // Enter in a box moves the focus to the next one; in ComboBox1 to "&Stampaj".
    void Edit1Enter() { edtDatumOD.setFocus(); }
    void edtDatumODEnter() { edtDatumPrometa.setFocus(); }
    void edtDatumPrometaEnter() { ComboBox1.setFocus(); }
    void ComboBox1Enter() { BtnStampaj.setFocus(); }

    void BtnStampajClick();

    TqrBestSale qrBestSale;

private:
    TfrmArtMain& dm_;
    Dialogs& dialogs_;
    report::ReportViewer& viewer_;
};

} // namespace kasomir
