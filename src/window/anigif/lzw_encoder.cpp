/*
 * Compresses colour indices into GIF sub-blocks with LZW. Encode extends the current string while
 * the hash table knows it; otherwise it emits the string's code, stores the longer string under a
 * new code and starts again from the latest index. PackGifCode gathers the codes, lowest bits
 * first, into bytes and blocks. The output pointer is held only for the duration of Encode.
 */
#include "window/anigif/lzw_encoder.h"

namespace anigif {

// Needs minCodeSize_ and clearCode_ to be set already. Clearing the keys is enough, since a code
// is read only after its key matched. For size 8 the codes restart at 258 with 9 bits.
void LzwEncoder::ResetTable() {
    keys_.fill(-1);
    width_ = minCodeSize_ + 1;
    largest_ = (1 << width_) - 1;
    next_ = clearCode_ + 2;
}

void LzwEncoder::PackGifCode(int code) {
    auto writeBlock = [this] {
        block_[0] = static_cast<uint8_t>(fill_);
        out_->insert(out_->end(), block_.begin(), block_.begin() + 1 + fill_);
        fill_ = 0;
    };
    if (code < 0) {
        // The last bits, fewer than 8, go out as one byte padded with zeros.
        if (bitCount_ > 0) {
            block_[1 + fill_++] = static_cast<uint8_t>(accumulator_ & 0xFF);
            if (fill_ == 254) writeBlock();
        }
        accumulator_ = 0;
        bitCount_ = 0;
        if (fill_ > 0) writeBlock();
        return;
    }
    // At most 7 bits are left from earlier calls, so a 12-bit code always fits in the 32-bit
    // accumulator.
    accumulator_ |= static_cast<uint32_t>(code) << bitCount_;
    bitCount_ += width_;
    while (bitCount_ >= 8) {
        block_[1 + fill_++] = static_cast<uint8_t>(accumulator_ & 0xFF);
        accumulator_ >>= 8;
        bitCount_ -= 8;
        if (fill_ == 254) writeBlock();
    }
}

void LzwEncoder::Encode(std::span<const uint8_t> indices, int minCodeSize,
                        std::vector<uint8_t>& out) {
    out_ = &out;
    minCodeSize_ = minCodeSize;
    clearCode_ = 1 << minCodeSize;
    const int endCode = clearCode_ + 1;
    accumulator_ = 0;
    bitCount_ = 0;
    fill_ = 0;
    ResetTable();

    PackGifCode(clearCode_);
    if (!indices.empty()) {
        int prefix = indices[0];
        for (size_t i = 1; i < indices.size(); ++i) {
            int c = indices[i];
            // The prefix is below 4096 and so takes the low 12 bits, which makes the key unique to
            // its pair of prefix and index.
            int32_t key = (c << 12) + prefix;
            int slot = (c << 4) ^ prefix;
            if (slot >= kTableSize) slot = 0;
            if (keys_[slot] == key) {
                prefix = codes_[slot];
                continue;
            }
            if (keys_[slot] != -1) {
                // The table size is prime, so any step reaches every slot. Fewer than 4096 entries
                // are stored in 5003 slots, so the probe always ends, at the key or at a free slot
                // that the new entry then takes.
                int step = slot == 0 ? 1 : kTableSize - slot;
                bool found = false;
                for (;;) {
                    slot -= step;
                    if (slot < 0) slot += kTableSize;
                    if (keys_[slot] == key) {
                        found = true;
                        break;
                    }
                    if (keys_[slot] == -1) break;
                }
                if (found) {
                    prefix = codes_[slot];
                    continue;
                }
            }
            PackGifCode(prefix);
            prefix = c;
            if (next_ == kMaxCodes) {
                // The table is full: start afresh.
                PackGifCode(clearCode_);
                ResetTable();
            } else {
                keys_[slot] = key;
                codes_[slot] = static_cast<uint16_t>(next_);
                // The width grows when the code just assigned no longer fits: at size 2, assigning
                // 8 moves from 3 to 4 bits. The decoder adds its entries one code later, so it
                // widens when its next free code is 8.
                if (next_ > largest_) {
                    ++width_;
                    largest_ = (1 << width_) - 1;
                }
                ++next_;
            }
        }
        PackGifCode(prefix);
    }
    PackGifCode(endCode);
    PackGifCode(-1);
    out_ = nullptr;
}

}  // namespace anigif
