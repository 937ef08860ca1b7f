#pragma once

#include <QString>

namespace kasomir {

class BillBooks;

// Books the steps kept in the database folder's KeptStepsFile by a program that ended while the
// database refused them, in order and before anything else touches the bills, then removes the
// file; lines of the file that cannot be read are passed over, each named in the program's log.
// Returns what the user is told when a step cannot be booked (the file then keeps it and every
// step after it, and the program must not sell); empty when every step landed or none was kept.
QString knjiziSacuvaneKorake(BillBooks& books, const QString& folder);

} // namespace kasomir
