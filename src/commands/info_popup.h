#pragma once
// The player's card: the information of the player a seat's head, name, money or level, or
// another player's video, points at.

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

// The card: nine rows, a caption and a value each.
class InformationForm : public plat::Form {
  public:
    explicit InformationForm(plat::App& app);

    plat::Label Label1{"Label1"};
    plat::Label Label2{"Label2"};
    plat::Label Label3{"Label3"};
    plat::Label Label4{"Label4"};
    plat::Label Label5{"Label5"};
    plat::Label Label6{"Label6"};
    plat::Label Label7{"Label7"};
    plat::Label Label8{"Label8"};
    plat::Label Label9{"Label9"};
    plat::ControlArray<plat::Label> Inf{"Inf", *this};
};
