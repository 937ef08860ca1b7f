#pragma once

#include "device/link/LinkWindows.h"
#include "frontoffice/RestoranEkran.h"

namespace kasomir {

// The windows the device link and the log-in can reach but that the program does not have
// yet: the restaurant screen, the partial-bill windows and the code lists. None of them is ever showing, so there is nothing to enable or take back.
class OdsutniProzori : public RestaurantScreenLink,
                       public CodeListsLink,
                       public RestoranEkran {
public:
    struct Partial : PartialBillLink {
        void enableListsAndEntries() override {}
    };
    Partial poArtiklima;
    Partial poTurama;

    // The restaurant screen, for the device link and for the waiter switch.
    void enableTablesAndEntry() override {}
    bool isShowing() const override { return false; }
    void close() override {}
    void prikaziSto(qint32, double) override {}
    // The code lists.
    void enableDeviceReadButtons() override {}
};

} // namespace kasomir
