#include "table/announced_gang.h"

void ApplyGang(Client&, const AnnouncedClaim&) {}
