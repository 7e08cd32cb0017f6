/*
 * Fills a message record with the own seat bit and hands it to SendCommand.
 */
#include "dispatch/ready_answer.h"

#include "client/client.h"
#include "connection/packet.h"
#include "table/state.h"

void SendReadyAnswer(Client& c) {
    MessageRecord ready;
    ready.cmd = CmdContinue;
    ready.seat = c.table.custom[0].SeatBit;
    ready.value = {0, 0, 0, 1};
    SendCommand(c, ready);
}
