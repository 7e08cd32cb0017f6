#pragma once
// The video controls of the table window: the own camera, the displays of the other players'
// video and the transport to the video relay, from the video control library
// (video/vcapshow/). The table window holds them under the names its code uses.
#include "video/vcapshow/p2p_socket.h"
#include "video/vcapshow/vcap.h"
#include "video/vcapshow/vshow.h"

// Camera capture with its preview.
using VCapControl = vcapshow::vcap;
// Transport to the video relay, one channel per other player.
using P2PSocketControl = vcapshow::P2PSocket;
// Display of a player's frames.
using VShowControl = vcapshow::vshow;
