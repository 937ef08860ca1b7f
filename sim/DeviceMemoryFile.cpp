/*
 * Turns a simulated device's memory into JSON and back. save() builds the whole object from the
 * device state and replaces the file in one step; load() checks the file's form and model before
 * restore() overwrites anything. The two directions share their key names, so a field added to one
 * needs its counterpart in the other. The paper state and the journal are not stored, and loading
 * leaves them as they are in the device.
 */
#include "sim/DeviceMemoryFile.h"

#include "sim/PrinterSim.h"
#include "sim/Simulator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace kasomir {

namespace {

// Names and barcodes are raw device bytes, not necessarily valid text, so they are kept as hex:
// the bytes 41 42 become "4142".
QJsonValue hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }
QByteArray bytes(const QJsonValue& value) { return QByteArray::fromHex(value.toString().toLatin1()); }
// Goes through double, which holds whole numbers exactly up to 2^53, far beyond the 32-bit receipt
// number and codes.
std::int64_t integer(const QJsonValue& value) { return std::int64_t(value.toDouble()); }

QJsonObject receiptJson(const SimReceipt& receipt)
{
    QJsonArray lines, payments;
    for (const SimReceiptLine& line : receipt.lines)
        lines.append(QJsonObject{{"article", line.article},
                                 {"quantity", double(line.quantity)},
                                 {"amount", double(line.amount)},
                                 {"barcode", hex(line.barcode)}});
    for (const SimPayment& payment : receipt.payments)
        payments.append(QJsonObject{{"type", payment.type}, {"amount", double(payment.amount)}});
    return {{"operator", receipt.operatorNumber}, {"lines", lines}, {"payments", payments}};
}

// Inverse of receiptJson(). A missing key reads as 0 or an empty list, not as an error.
SimReceipt receiptOf(const QJsonObject& o)
{
    SimReceipt receipt;
    receipt.operatorNumber = o["operator"].toInt();
    for (const QJsonValue& v : o["lines"].toArray()) {
        const QJsonObject line = v.toObject();
        receipt.lines.append({line["article"].toInt(), integer(line["quantity"]), integer(line["amount"]),
                              bytes(line["barcode"])});
    }
    for (const QJsonValue& v : o["payments"].toArray())
        receipt.payments.append({v["type"].toInt(), integer(v["amount"])});
    return receipt;
}

QJsonObject memoryJson(const Simulator& device)
{
    const DeviceState& s = device.state();
    QJsonObject articles, operators;
    // JSON keys are strings, so the article number is written as text and restore() turns it back
    // with toInt().
    for (const auto& [number, a] : s.articles)
        articles[QString::number(number)] = QJsonObject{
            {"name", hex(a.name)}, {"price", double(a.price)}, {"taxGroup", a.taxGroup}, {"barcode", hex(a.barcode)}};
    for (const auto& [number, op] : s.operators)
        operators[QString::number(number)] = QJsonObject{{"name", hex(op.name)}, {"code", double(op.code)}};
    QJsonArray taxRates;
    for (int rate : s.taxRates)
        taxRates.append(rate);
    QJsonObject o{{"model", device.model()},
                  {"fiscalised", s.fiscalised},
                  {"dailyReportDue", s.dailyReportDue},
                  {"lastReceiptNumber", double(s.lastReceiptNumber)},
                  {"dailyReports", s.dailyReports},
                  {"receiptsSinceDailyReport", s.receiptsSinceDailyReport},
                  {"drawerOpenings", s.drawerOpenings},
                  {"articles", articles},
                  {"operators", operators},
                  {"taxRates", taxRates}};
    // The key is left out when no receipt is open; restore() takes its absence to mean just that.
    if (s.receipt)
        o["receipt"] = receiptJson(*s.receipt);
    // The document state belongs to the fiscal printer's class and not to DeviceState, hence the
    // cast; for other devices it yields null and the key is not written.
    if (const auto* printer = dynamic_cast<const PrinterSim*>(&device))
        o["printerState"] = int(printer->printerState());
    return o;
}

// Overwrites the state without checking values, so load() has to test the model first.
void restore(Simulator& device, const QJsonObject& o)
{
    DeviceState& s = device.state();
    // Without this key the device keeps its own setting, whereas the flags and counters below fall
    // back to false or 0.
    s.fiscalised = o["fiscalised"].toBool(s.fiscalised);
    s.dailyReportDue = o["dailyReportDue"].toBool();
    s.lastReceiptNumber = std::uint32_t(integer(o["lastReceiptNumber"]));
    s.dailyReports = o["dailyReports"].toInt();
    s.receiptsSinceDailyReport = o["receiptsSinceDailyReport"].toInt();
    s.drawerOpenings = o["drawerOpenings"].toInt();
    s.receipt.reset();
    if (o.contains("receipt"))
        s.receipt = receiptOf(o["receipt"].toObject());
    // Emptied first, so that default or earlier articles missing from the file do not survive; the
    // operators are treated the same way.
    s.articles.clear();
    const QJsonObject articles = o["articles"].toObject();
    for (auto it = articles.begin(); it != articles.end(); ++it) {
        const QJsonObject a = it->toObject();
        s.articles[it.key().toInt()] =
            SimArticle{bytes(a["name"]), integer(a["price"]), a["taxGroup"].toInt(), bytes(a["barcode"])};
    }
    s.operators.clear();
    const QJsonObject operators = o["operators"].toObject();
    for (auto it = operators.begin(); it != operators.end(); ++it) {
        const QJsonObject op = it->toObject();
        s.operators[it.key().toInt()] = SimOperator{bytes(op["name"]), std::uint32_t(integer(op["code"]))};
    }
    const QJsonArray taxRates = o["taxRates"].toArray();
    // Stops at the shorter of the two lists: a short one in the file leaves the remaining rates as
    // they were, and surplus entries are ignored.
    for (size_t i = 0; i < s.taxRates.size() && i < size_t(taxRates.size()); ++i)
        s.taxRates[i] = taxRates[qsizetype(i)].toInt();
    if (auto* printer = dynamic_cast<PrinterSim*>(&device); printer && o.contains("printerState"))
        printer->setPrinterState(PrinterSim::State(o["printerState"].toInt()));
}

} // namespace

DeviceMemoryFile::DeviceMemoryFile(QString path)
    : path_(std::move(path))
{
}

// An empty result means success or no file; any other text is the reason, and in that case the
// device is unchanged.
QString DeviceMemoryFile::load(Simulator& device) const
{
    QFile file(path_);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path_, file.errorString());
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parsed);
    if (!doc.isObject())
        return QStringLiteral("%1 is not a device memory file: %2").arg(path_, parsed.errorString());
    // Models differ in commands and article limits, so foreign memory is turned away. A file
    // without the key reads as model 0.
    if (doc.object()["model"].toInt() != device.model())
        return QStringLiteral("%1 holds the memory of a model %2 device, not of model %3")
            .arg(path_)
            .arg(doc.object()["model"].toInt())
            .arg(device.model());
    restore(device, doc.object());
    return {};
}

QString DeviceMemoryFile::save(const Simulator& device) const
{
    QSaveFile file(path_);
    // The order counts: commit() puts the new file in the old one's place and is reached after a
    // complete write; on an earlier failure the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(memoryJson(device)).toJson()) < 0 || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path_, file.errorString());
    return {};
}

} // namespace kasomir
