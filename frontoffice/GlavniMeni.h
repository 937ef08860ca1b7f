#pragma once

namespace kasomir {

// What the operator log-in needs of the main menu.
class GlavniMeni {
public:
    virtual ~GlavniMeni() = default;
    // All six buttons for an administrator; otherwise "&ARTIKLI" and "&SIFRARNICI" disabled
    // and the other four enabled.
    virtual void dodeliPrava(bool administrator) = 0;
    // Shows the main menu modally; returns when it closes.
    virtual void prikazi() = 0;
};

} // namespace kasomir
