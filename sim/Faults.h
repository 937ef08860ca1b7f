#pragma once

#include <QByteArray>

#include <cstdint>

namespace kasomir {

// A refusal the device gives instead of executing, for the next `count` requests. How the cause
// travels depends on the model: models 1 and 5 put `cause` in byte 10 of their 0x1F answer;
// models 2 and 3 put it in byte 9 of their 0x20 answer (and answer text requests 0xFD); model 4
// puts `errorMask` into bytes 11-14 of its binary answer and `cause` into byte 5 of its text
// refusal 0xF5.
struct Refusal {
    int count = 0;
    std::uint8_t cause = 0;
    std::uint32_t errorMask = 0;
    // Model 4: a refused sale line still creates or reprices its article and says so in its
    // answer (class 0x22, the article number and flags), as the printer does when the line
    // fails after the article was taken.
    bool keepsArticle = false;
};

// Faults a test or the command line scripts into a simulator. Every count is consumed by the
// complete requests that arrive, in the order of the fields below; paper out is device state.
struct FaultScript {
    int silentRequests = 0;   // the next N requests are not heard: not executed, not answered
    int disconnectAfter = 0;  // the Nth next request drops the connection instead of an answer
    Refusal refusal;          // the next requests are refused with this cause
    int lostAnswers = 0;      // the next N requests are executed but their answers are lost
    int pieceSize = 0;        // > 0: every answer goes out in pieces of this many bytes
    int pieceGapMs = 5;       // the time between two pieces
    QByteArray strayBytes;    // sent just before an answer, as a chunk of their own ...
    int strayAnswers = 0;     // ... for the next N answers; -1 for every answer
};

} // namespace kasomir
