#pragma once

#include <QString>

namespace kasomir {

// The entry fields a scanned code can be typed into. The screen models implement these.

// The retail screen's entry edtUnos.
class RetailScanTarget {
public:
    virtual ~RetailScanTarget() = default;
    virtual bool edtUnosFocused() const = 0;
    // edtUnos := the code, then the entry interpreter unos.
    virtual void enterCode(const QString& code) = 0;
};

// The order window's entry edtUnosRest.
class OrderScanTarget {
public:
    virtual ~OrderScanTarget() = default;
    virtual bool isShowing() const = 0;
    // edtUnosRest := the code, then the order entry unos.
    virtual void enterCode(const QString& code) = 0;
};

// The article catalogue.
class CatalogueScanTarget {
public:
    virtual ~CatalogueScanTarget() = default;
    virtual bool isShowing() const = 0;
    virtual bool edtTraziBarkodFocused() const = 0;
    // The barcode search box edtTraziBarkod := the code.
    virtual void setSearchBarcode(const QString& code) = 0;
    // The current article goes into edit mode and its barkod := the code.
    virtual void setArticleBarcode(const QString& code) = 0;
};

// The windows, set once they exist.
struct ScanTargets {
    RetailScanTarget* retail = nullptr;
    OrderScanTarget* order = nullptr;
    CatalogueScanTarget* catalogue = nullptr;
};

} // namespace kasomir
