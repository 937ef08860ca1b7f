#pragma once

#include "backoffice/artikli/MirrorGrid.h"
#include "core/Controls.h"
#include "data/mirror/ArticleMirrorFile.h"
#include "device/link/LinkWindows.h"
#include "dialogs/ModalModel.h"

#include <functional>

namespace kasomir {

class TForm1;

// The article transfer window "Artikli": the local article mirror in an editable grid, and
// the ways to move the article table between the fiscal device, the mirror and article files.
// Its job buttons start a device job with its first command (read all, write the table, write
// all, empty the device) or the fiscal printer's clock synchronisation; the model's reply
// handlers carry each job on one answer at a time and give the buttons back at its end.
class TfrmArt : public ModalModel,
                public ArticleWindowLink,
                public ArticleJobView,
                public ArticleMirrorLink,
                public LinkLabel {
    Q_OBJECT
public:
    // folder holds "artikli.dat" and is where the article files are offered.
    TfrmArt(TForm1& link, ArticleMirror& setArtikli, const QString& folder);

    QString windowName() const override { return QStringLiteral("TfrmArt"); }
    // The window's activation.
    void onShow() override { FormActivate(); }

    Label Caption{QStringLiteral("Artikli")};
    MirrorGrid DBGrid1;
    // The navigator DBNavigator1: first, prior, next, last.
    Button NavFirst{QStringLiteral("|<")};
    Button NavPrior{QStringLiteral("<")};
    Button NavNext{QStringLiteral(">")};
    Button NavLast{QStringLiteral(">|")};
    Label LblCount;
    // The device link window's label, where the emptying job shows the number it is at.
    Label Labela;

    Button BtnPromeni{QStringLiteral("OK")};
    Button BtnPonisti{QStringLiteral("Otkaz")};
    Button BtnWrite{QStringLiteral("Upis")};
    Button BtnKasaRead{QStringLiteral("Citanje iz kase")};
    Button BtnKasaWrite{QStringLiteral("Upis iz tabele")};
    Button BtnKWriteAll{QStringLiteral("Upis svih artikala")};
    Button BtnKEmpty{QStringLiteral("Isprazni kasu")};
    Button BtnFileWrite{QStringLiteral("Upis u fajl")};
    Button BtnFileRead{QStringLiteral("Citanje iz fajla")};
    Button BtnSync{QStringLiteral("Sinhronizacija")};

    // Draws the random capital letters of the emptying job's test name: a number below bound.
    std::function<int(int bound)> random;

    void FormActivate();
    // The window closes, by "OK", "Otkaz" or its title bar: running jobs stop at their next
    // answer and the mirror is saved.
    void FormClose();
    // The grid's keys: a new row, and the current row deleted after a confirmation.
    void insertRow();
    void deleteRow();

    // ArticleWindowLink
    void enableJobButtons(bool withSync) override;
    // ArticleJobView
    void setLblCount(const QString& text) override { LblCount.setCaption(text); }
    void refreshGrid() override { DBGrid1.refresh(); }
    // ArticleMirrorLink
    void emptyMirror() override;
    // LinkLabel
    void setLabela(const QString& text) override { Labela.setCaption(text); }

signals:
    // The window asks for the keyboard focus on its grid.
    void gridFocusRequested();

private:
    void BtnPromeniClick();
    void BtnPonistiClick();
    void BtnWriteClick();
    void BtnKasaReadClick();
    void BtnKasaWriteClick();
    void BtnKWriteAllClick();
    void BtnKEmptyClick();
    void BtnSyncClick();
    void BtnFileWriteClick();
    void BtnFileReadClick();

    // "Upis iz tabele" or, all set, "Upis svih artikala".
    void startWriteJob(bool all);
    // Runs a job's start with the ten buttons disabled; a start that fails (its message has
    // been shown) gives the window back.
    void startJob(const std::function<void()>& start);
    // The first row of a write job goes to the device when it lies within the device's
    // numbers; otherwise the job ends at once.
    void writeFirstRow();
    void endJobAtOnce();
    void enterProgramming();
    QString randomName(int length) const;
    void saveMirror();
    void closeWindow();
    QString fileFilter() const;
    QString defaultFilePath() const;
    QList<Button*> tenButtons();

    TForm1& link_;
    ArticleMirror& mirror_;
    ArticleMirrorFile file_;
    QString folder_;
};

} // namespace kasomir
