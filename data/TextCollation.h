#pragma once

struct sqlite3;

namespace kasomir {

// The collation that compares text as the datasets do: letter case ignored by Unicode case
// folding, so that "čaj" and "Čaj" are equal and sort together. Registered on every connection.
inline constexpr const char* kTextCollation = "KASOMIR_NOCASE";
void registerTextCollation(sqlite3* db);

} // namespace kasomir
