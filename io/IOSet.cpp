/*
 * Reads and writes the controller's I/O words as texts of '0' and '1' whose last character is the
 * lowest bit. din() cuts its range out of the 64 characters that rcvd() returns; dout() sends what
 * doutRequest() builds with pars(), repl() and binary(). The check_ methods keep the last reading
 * and pass on only what differs from it. Those readings have no lock, so an instance belongs to
 * one thread.
 */
#include "io/IOSet.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/Log.h"
#include "controller/Results.h"
#include "controller/Robot.h"
#include "io/IoState.h"

namespace pendant {

namespace {

// As a mask this leaves all 32 bits alone, which lets rcvd() read without writing; it is also the
// largest value that half() accepts.
constexpr long long kAll = 0xFFFFFFFFLL;

unsigned long long binary(const std::string& digits) {
    unsigned long long v = 0;
    for (char c : digits)
        v = (v << 1) | (c == '1' ? 1u : 0u);
    return v;
}

// A reply half: an integer from 0 to 2^32 - 1.
bool half(const nlohmann::json& j, long long& out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(kAll))
            return false;
        out = static_cast<long long>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v < 0 || v > kAll)
            return false;
        out = v;
        return true;
    }
    return false;
}

}  // namespace

// The client is fetched at each call, so a replaced one is picked up, and the shared_ptr keeps it
// alive until the exchange ends.
IoChannel robotIoChannel(std::function<std::shared_ptr<Robot>()> rb) {
    return [rb = std::move(rb)](long long word, long long dataL, long long maskL, long long dataH,
                                long long maskH) {
        std::shared_ptr<Robot> robot = rb();
        if (!robot)
            throw NoCommandChannel();
        return robot->ioctrl(word, dataL, maskL, dataH, maskH);
    };
}

IOSet::IOSet(IoChannel channel, IoView* view) : channel_(std::move(channel)), view_(view) {
    sleep = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
}

std::string IOSet::rcvd(long long word) {
    const Results r = channel_(word, kAll, kAll, kAll, kAll);
    if (!r.ok())
        throw IoReadError("ioctrl read of word " + std::to_string(word) +
                          " refused: " + r.json().dump());
    long long low = 0, high = 0;
    if (r.size() != 3 || !half(r[1], low) || !half(r[2], high))
        throw IoReadError("ioctrl read of word " + std::to_string(word) +
                          " gave a malformed reply: " + r.json().dump());
    return i2bs(static_cast<unsigned long long>(high)) + i2bs(static_cast<unsigned long long>(low));
}

std::string IOSet::din(int address) {
    return din(address, address);
}

std::string IOSet::din(int first, int last) {
    // 30 to 33 is refused, for example: 30 lies in word 0 and 33 in word 1.
    if (first < 0 || last < first || first / 32 != last / 32)
        throw std::invalid_argument("din: addresses " + std::to_string(first) + " to " +
                                    std::to_string(last) + " are not in one I/O word");
    const std::string word = rcvd(first / 32);
    // Addresses 512 to 527 are bits 0 to 15 of word 16: the cut starts at 63 - 15 = 48 and takes
    // 16 characters.
    return word.substr(63 - last % 32, static_cast<std::size_t>(last - first + 1));
}

// Builds data and mask in step: "1*0" gives bits "100" and mask "010", so the middle bit is left
// alone. An unknown character acts like "*". An empty text is accepted and leads to a request that
// writes no bit.
ParsedData IOSet::pars(const std::string& data) {
    ParsedData p;
    const auto starts = [&](const char* prefix) { return data.rfind(prefix, 0) == 0; };
    if (starts("0x") || starts("0X")) {
        LOG_WARNING("IO Data Type ERR: Data Type is hexadecimal number");
        return p;
    }
    if (starts("0b")) {
        LOG_WARNING("IO Data Type ERR: Data Type is Binary number");
        return p;
    }
    // 32 characters whose last one lands on bit 31 reach up to bit 62, so an accepted text fits
    // into the 64-bit image.
    if (data.size() > 32) {
        LOG_WARNING("IO Data Type ERR: Data length is too long");
        return p;
    }
    p.ok = true;
    p.data = data;
    p.bits.assign(data.size(), '0');
    p.mask.assign(data.size(), '1');
    for (std::size_t i = data.size(); i-- > 0;) {
        const char c = data[i];
        if (c == '1' || c == '0') {
            p.bits[i] = c;
            p.mask[i] = '0';
        } else if (c != '*' && c != 'n' && c != 's' && c != 'd') {
            p.data[i] = '*';
        }
    }
    return p;
}

// Keeps the length and puts the last character of `replacement` n places before the end:
// "00000000" with "11" and 2 becomes "00001100". Characters that would fall off the left end are
// dropped.
std::string IOSet::repl(const std::string& text, const std::string& replacement, std::size_t n) {
    if (n > text.size())
        return text;
    std::string out = text;
    const long long end = static_cast<long long>(text.size()) - 1 - static_cast<long long>(n);
    const long long start = end - static_cast<long long>(replacement.size()) + 1;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const long long at = start + static_cast<long long>(i);
        if (at >= 0 && at < static_cast<long long>(out.size()))
            out[static_cast<std::size_t>(at)] = replacement[i];
    }
    return out;
}

std::string IOSet::i2bs(unsigned long long value) {
    std::string s;
    do {
        s.push_back((value & 1) ? '1' : '0');
        value >>= 1;
    } while (value);
    if (s.size() < 32)
        s.append(32 - s.size(), '0');
    std::reverse(s.begin(), s.end());
    return s;
}

std::optional<IoWrite> IOSet::doutRequest(int address, const std::string& data) {
    std::string text;
    std::copy_if(data.begin(), data.end(), std::back_inserter(text),
                 [](char c) { return c != ' '; });
    if (address < 0)
        throw std::invalid_argument("dout: negative address " + std::to_string(address));
    const ParsedData p = pars(text);
    if (!p.ok)
        return std::nullopt;
    // Address 35 with "10" gives word 1 and place 3: bit 4 is set and bit 3 cleared, so dataL is
    // 16 and maskL is 4294967295 - 24 = 4294967271. A text that runs past bit 31 continues in
    // dataH and maskH.
    const std::size_t place = static_cast<std::size_t>(address % 32);
    const std::string dataImage = repl(std::string(64, '0'), p.bits, place);
    const std::string maskImage = repl(std::string(64, '1'), p.mask, place);
    IoWrite w;
    w.word = address / 32;
    w.dataL = static_cast<long long>(binary(dataImage.substr(32)));
    w.maskL = static_cast<long long>(binary(maskImage.substr(32)));
    w.dataH = static_cast<long long>(binary(dataImage.substr(0, 32)));
    w.maskH = static_cast<long long>(binary(maskImage.substr(0, 32)));
    return w;
}

Results IOSet::dout(int address, const std::string& data) {
    const auto w = doutRequest(address, data);
    if (!w)
        return Results::none();
    return channel_(w->word, w->dataL, w->maskL, w->dataH, w->maskH);
}

void IOSet::match_IOType() {
    ioState().match_IOType(model);
}

bool IOSet::check_DI(double pause) {
    const IoState& s = ioState();
    const std::string text = din(s.DIStartAddr.load(), s.DIEndAddr.load());
    if (text.size() != static_cast<std::size_t>(kDigitalInputs))
        throw IoReadError("digital inputs: " + std::to_string(text.size()) + " read, 16 expected");
    // Empty on the first run, so all 16 inputs are reported then.
    const std::optional<std::string> before = lastDI_;
    lastDI_ = text;
    for (int n = 1; n <= kDigitalInputs; ++n) {
        const char c = text[static_cast<std::size_t>(kDigitalInputs - n)];
        if (before && (*before)[static_cast<std::size_t>(kDigitalInputs - n)] == c)
            continue;
        if (view_)
            view_->inputChanged(n, c == '1');
        if (pause > 0 && sleep)
            sleep(pause);
    }
    return true;
}

// XOR marks the changed bits: 0x05 before and 0x04 now give 0x01, so only input 1 is reported, as
// off. Bits above the low eight are ignored.
void IOSet::check_AI(long long armWord) {
    const unsigned now = static_cast<unsigned>(armWord) & 0xFFu;
    const std::optional<unsigned> before = lastAI_;
    lastAI_ = now;
    for (int n = 1; n <= kArmInputs; ++n) {
        const unsigned bit = 1u << (n - 1);
        if (before && ((*before ^ now) & bit) == 0)
            continue;
        if (view_)
            view_->armInputChanged(n, (now & bit) != 0);
    }
}

// The lowest bit comes first here, the reverse of rcvd(): with bit 16 alone set, a model other
// than HUV gives "1" and fifteen zeros.
std::string IOSet::doStateText(const std::string& model, long long digitalWord) {
    const auto word = static_cast<unsigned long long>(digitalWord) & 0xFFFFFFFFull;
    std::string text;
    const int first = isHuv(model) ? 0 : 16;
    for (int bit = first; bit < 32; ++bit)
        text.push_back((word >> bit) & 1 ? '1' : '0');
    return text;
}

// Bit 16 is the last character, so 0x10000 gives "0001".
std::string IOSet::aoStateText(long long armWord) {
    std::string text;
    for (int bit = 19; bit >= 16; --bit)
        text.push_back((static_cast<unsigned long long>(armWord) >> bit) & 1 ? '1' : '0');
    return text;
}

// The remembered text starts as 32 zeros. A first text of 16 characters therefore differs and is
// reported, while a first text of 32 zeros is not.
void IOSet::check_DO(long long digitalWord) {
    const std::string text = doStateText(model, digitalWord);
    if (text == last_DOChkArr)
        return;
    last_DOChkArr = text;
    if (view_)
        view_->update_DO(text);
}

void IOSet::check_AO(long long armWord) {
    const std::string text = aoStateText(armWord);
    if (text == last_AOChkArr)
        return;
    last_AOChkArr = text;
    if (view_)
        view_->update_AO(text);
}

void IOSet::disable_assigned_output(const std::array<long long, 8>& addresses) {
    if (view_)
        view_->assignedOutputs(addresses);
}

}  // namespace pendant
