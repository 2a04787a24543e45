/*
 * Builds a complete WAVE file in memory from 16-bit mono PCM samples: a 44-byte RIFF header with
 * little-endian fields, followed by the samples.
 */
#include "Sound.h"

#include "wince/byteorder.h"

namespace packbuilder {

std::vector<uint8_t> waveFile(int32_t rate, const std::vector<int16_t>& samples)
{
    uint32_t dataBytes = uint32_t(2 * samples.size());
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    out.reserve(44 + dataBytes);
    // The RIFF size counts everything after its own field, which is 36 header bytes plus the data,
    // so 100 samples give 200 data bytes and a size of 236.
    appendLE32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    appendLE32(out, 16);
    appendLE16(out, 1); // PCM
    appendLE16(out, 1); // mono
    appendLE32(out, uint32_t(rate));
    appendLE32(out, uint32_t(rate) * 2);
    appendLE16(out, 2);  // bytes a frame
    appendLE16(out, 16); // bits a sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    appendLE32(out, dataBytes);
    for (int16_t sample : samples)
        appendLE16(out, uint16_t(sample));
    return out;
}

} // namespace packbuilder
