#pragma once

#include <QString>

#include <optional>

namespace kasomir {

class TfrmArtMain;

// The letter a tax group prints under: "A", "G", "D", "DJ", "E", "I", "J", "K", "L" for the
// groups 0 to 8, "A" for any other.
QString poreskoSlovo(int grupa);
// PORSTOPE.IZNOS of the group through UpitNaziv; none when the group has no row.
std::optional<double> poreskaStopa(TfrmArtMain& dm, int grupa);

} // namespace kasomir
