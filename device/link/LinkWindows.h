#pragma once

#include <QString>
#include <QtGlobal>

namespace kasomir {

// What the device link needs of the windows. The screen models implement these; the link
// never sees the screens themselves.

// The retail sales screen.
class RetailScreenLink {
public:
    virtual ~RetailScreenLink() = default;
    virtual bool isVisible() const = 0;
    // Enables the entry field edtUnos.
    virtual void enableEntry() = 0;
    // Disables it: the bill waits (for the device to answer a step, or for its booking).
    virtual void disableEntry() = 0;
    virtual void focusEntry() = 0;
};

// The restaurant screen.
class RestaurantScreenLink {
public:
    virtual ~RestaurantScreenLink() = default;
    // Enables the table grid and the entry field.
    virtual void enableTablesAndEntry() = 0;
};

// A partial-bill window (by articles or by rounds).
class PartialBillLink {
public:
    virtual ~PartialBillLink() = default;
    // Enables its lists and entry fields.
    virtual void enableListsAndEntries() = 0;
};

// The article transfer window.
class ArticleWindowLink {
public:
    virtual ~ArticleWindowLink() = default;
    // Enables the nine job buttons (BtnPromeni .. BtnFileRead), with BtnSync the ten.
    virtual void enableJobButtons(bool withSync) = 0;
};

// The code lists window.
class CodeListsLink {
public:
    virtual ~CodeListsLink() = default;
    // Enables the two "Citanje iz kase" buttons BtnOperaterRead and BtnPorezRead.
    virtual void enableDeviceReadButtons() = 0;
};

// What the cash registers' article jobs show on the article transfer window besides its
// job buttons.
class ArticleJobView {
public:
    virtual ~ArticleJobView() = default;
    // The progress label LblCount.
    virtual void setLblCount(const QString& text) = 0;
    // Shows the mirror's rows again in the grid DBGrid1.
    virtual void refreshGrid() = 0;
};

// The code lists window's two "Citanje iz kase" buttons, each on its own while its read runs.
class CodeListsReadButtons {
public:
    virtual ~CodeListsReadButtons() = default;
    virtual void setOperatorReadEnabled(bool enabled) = 0; // BtnOperaterRead
    virtual void setTaxRateReadEnabled(bool enabled) = 0;  // BtnPorezRead
    // The read has stored the device's last entry; a read that ends without it is incomplete.
    virtual void operatorReadComplete() {}
    virtual void taxRateReadComplete() {}
};

// The device link window's label Labela, where a long job shows the number it is at.
class LinkLabel {
public:
    virtual ~LinkLabel() = default;
    virtual void setLabela(const QString& text) = 0;
};

// The configuration window.
class ConfigurationLink {
public:
    virtual ~ConfigurationLink() = default;
    virtual bool isShowing() const = 0;
    virtual void close() = 0;
};

// The start window and the main menu it leads to.
class StartWindowLink {
public:
    virtual ~StartWindowLink() = default;
    // Enables the start window's "&KASA" (BtnKasomir) and the main menu's "&KASOMIR" (Kasa).
    virtual void enableKasa() = 0;
};

// The local article mirror setArtikli of the article transfer window.
class ArticleMirrorLink {
public:
    virtual ~ArticleMirrorLink() = default;
    // Empties the mirror and refreshes the window's grid DBGrid1.
    virtual void emptyMirror() = 0;
};

// The mouse cursor of the program.
class MouseCursor {
public:
    virtual ~MouseCursor() = default;
    virtual void setHourglass() = 0;
    virtual void setDefault() = 0;
};

// The bill bookkeeping that the time-out's give-up runs.
class BillBookkeeping {
public:
    virtual ~BillBookkeeping() = default;
    // Removes the billed order lines of the table and resets the restaurant windows;
    // the records of StavkeRacuna below sentCount count as sent.
    virtual void OsveziSto(qint32 sentCount, bool finished, bool wholeTable) = 0;
    // Takes the last line back from the retail screen.
    virtual void PovuciStavku() = 0;
};

// The shared state flags of the start window that the device link reads and writes.
struct StartWindowState {
    quint8 deviceReady = 0;
    quint8 startupCheck = 0;
    quint8 RezimRestoran = 0;
    quint8 RastavljanjePoArtiklima = 0;
    quint8 RastavljanjePoTurama = 0;
    quint8 eftWaitAborted = 0;
    quint8 startStatusCheck = 0;
    QString linkPhase;
};

// Everything above, set once the windows exist.
struct LinkWindows {
    RetailScreenLink* retail = nullptr;
    RestaurantScreenLink* restaurant = nullptr;
    PartialBillLink* poArtiklima = nullptr;
    PartialBillLink* poTurama = nullptr;
    ArticleWindowLink* articles = nullptr;
    CodeListsLink* codeLists = nullptr;
    ConfigurationLink* configuration = nullptr;
    MouseCursor* cursor = nullptr;
    BillBookkeeping* bookkeeping = nullptr;
    StartWindowState* start = nullptr;
    StartWindowLink* startWindow = nullptr;
    ArticleMirrorLink* mirror = nullptr;
    // The article jobs' view, the code lists' read buttons and the link window's label; while
    // a window does not exist its pointer stays null and nothing is shown on it.
    ArticleJobView* articleJobs = nullptr;
    CodeListsReadButtons* codeListsRead = nullptr;
    LinkLabel* linkLabel = nullptr;

    // The restaurant window's tables and entry and the partial-bill windows' lists and entries
    // enabled again, on those of the windows that exist.
    void enableTableWindows() const
    {
        if (restaurant)
            restaurant->enableTablesAndEntry();
        if (poArtiklima)
            poArtiklima->enableListsAndEntries();
        if (poTurama)
            poTurama->enableListsAndEntries();
    }
};

} // namespace kasomir
