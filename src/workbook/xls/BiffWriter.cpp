#include "workbook/xls/BiffWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "workbook/ErreurEcriture.h"
#include "workbook/Utf8.h"
#include "workbook/xls/Ole2Writer.h"
#include "workbook/xls/Utf16Text.h"

namespace velmora {
namespace {

constexpr std::size_t kMaxRecordData = 8224;
constexpr std::uint16_t kDefaultCellXf = 15;
constexpr std::uint16_t kFirstFillXf = 16;

// The standard BIFF8 palette, RGB as 0xRRGGBB; entry 0 is colour index 8.
constexpr std::array<std::uint32_t, 56> kDefaultPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

std::uint32_t BgrToRgb(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// Builds one record (or a run of them) in memory.
class Bytes {
public:
    void u8(std::uint8_t v) { data_.push_back(v); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void zeros(std::size_t n) { data_.insert(data_.end(), n, 0); }

    std::vector<std::uint8_t>& data() { return data_; }

private:
    std::vector<std::uint8_t> data_;
};

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    PutU16(out, at, static_cast<std::uint16_t>(v));
    PutU16(out, at + 2, static_cast<std::uint16_t>(v >> 16));
}

void PutU16Raw(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

// Eight bytes, least significant first.
void PutU64Raw(std::uint8_t* at, std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &v, sizeof v);
    } else {
        for (int i = 0; i < 8; ++i) {
            at[i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
}

void Record(ByteSink& out, std::uint16_t type, const std::vector<std::uint8_t>& body) {
    std::uint8_t header[4] = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(type >> 8),
                              static_cast<std::uint8_t>(body.size()),
                              static_cast<std::uint8_t>(body.size() >> 8)};
    out.write(header, 4);
    if (!body.empty()) {
        out.write(body.data(), body.size());
    }
}

void Record16(ByteSink& out, std::uint16_t type, std::uint16_t value) {
    Bytes b;
    b.u16(value);
    Record(out, type, b.data());
}

// Appends to a vector, for the globals built in memory.
class VectorSink final : public ByteSink {
public:
    explicit VectorSink(std::vector<std::uint8_t>& out) : out_(out) {}
    void write(const std::uint8_t* data, std::size_t size) override {
        out_.insert(out_.end(), data, data + size);
    }

private:
    std::vector<std::uint8_t>& out_;
};

class CountingSink final : public ByteSink {
public:
    void write(const std::uint8_t*, std::size_t size) override { count += size; }
    std::size_t count = 0;
};

}  // namespace

// Passes what is written on to `out` a buffer at a time, from a thread of
// its own: the system's copying of one buffer into the file runs while the
// next is made. Whatever that thread meets comes out of the next call here.
// Without a thread to be had, buffers are written as they are handed over.
class BackgroundSink final : public ByteSink {
public:
    static constexpr std::size_t kCapacity = 1 << 20;

    explicit BackgroundSink(ByteSink& out) : out_(out) {
        filling_.reserve(kCapacity);
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // Written on the calling thread instead.
        }
    }
    ~BackgroundSink() override {
        if (thread_.joinable()) {
            {
                const std::lock_guard lock(mutex_);
                stop_ = true;
            }
            ready_.notify_one();
            thread_.join();
        }
    }
    BackgroundSink(const BackgroundSink&) = delete;
    BackgroundSink& operator=(const BackgroundSink&) = delete;

    // Gathers small pieces into a buffer, handed over once it is full.
    void write(const std::uint8_t* data, std::size_t size) override {
        while (size > 0) {
            const std::size_t piece = std::min(size, kCapacity - filling_.size());
            filling_.insert(filling_.end(), data, data + piece);
            data += piece;
            size -= piece;
            if (filling_.size() >= kCapacity) {
                handGathered();
            }
        }
    }
    // Hands over the first `size` bytes of `block`, after what write()
    // gathered, without copying them; returns a buffer to fill next (one
    // written before, or an empty one).
    std::vector<std::uint8_t> handOver(std::vector<std::uint8_t> block, std::size_t size) {
        handGathered();
        return exchange(std::move(block), size);
    }
    // Returns once everything handed over is written.
    void flush() {
        handGathered();
        if (thread_.joinable()) {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [this] { return !busy_ || failure_; });
            if (failure_) {
                std::rethrow_exception(failure_);
            }
        }
    }

private:
    void handGathered() {
        if (!filling_.empty()) {
            const std::size_t size = filling_.size();
            filling_ = exchange(std::move(filling_), size);
            filling_.clear();
        }
    }
    // Waits for the buffer being written, then gives this one to the thread.
    std::vector<std::uint8_t> exchange(std::vector<std::uint8_t> buffer, std::size_t size) {
        if (size == 0) {
            return buffer;
        }
        if (!thread_.joinable()) {
            out_.write(buffer.data(), size);
            return buffer;
        }
        std::vector<std::uint8_t> written;
        {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [this] { return !busy_ || failure_; });
            if (failure_) {
                std::rethrow_exception(failure_);
            }
            written = std::move(writing_);
            writing_ = std::move(buffer);
            writingSize_ = size;
            busy_ = true;
        }
        ready_.notify_one();
        return written;
    }
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return busy_ || stop_; });
            if (stop_) {
                return;
            }
            lock.unlock();
            std::exception_ptr failure;
            try {
                out_.write(writing_.data(), writingSize_);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            busy_ = false;
            failure_ = failure;
            done_.notify_one();
            if (failure) {
                return;
            }
        }
    }

    ByteSink& out_;
    std::vector<std::uint8_t> filling_;  // gathered by write()
    std::mutex mutex_;
    std::condition_variable ready_;  // a buffer to write, or stop
    std::condition_variable done_;   // the buffer is written, or failed
    // The buffer the thread writes while busy_; only the thread touches it
    // then.
    std::vector<std::uint8_t> writing_;
    std::size_t writingSize_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: started once the rest is ready
};

namespace {

void Bof(ByteSink& out, std::uint16_t type) {
    Bytes b;
    b.u16(0x0600);  // BIFF8
    b.u16(type);
    b.u16(0x0DBB);  // build
    b.u16(0x07CC);  // year
    b.u32(0);       // file history
    b.u32(0x06);    // lowest version that can read all records
    Record(out, 0x0809, b.data());
}

void Font(ByteSink& out) {
    Bytes b;
    b.u16(200);     // height in twips: 10 pt
    b.u16(0);       // options
    b.u16(0x7FFF);  // colour: automatic
    b.u16(400);     // weight: normal
    b.u16(0);       // escapement
    b.u8(0);        // underline
    b.u8(0);        // family
    b.u8(0);        // character set
    b.u8(0);
    const std::string_view name = "Arial";
    b.u8(static_cast<std::uint8_t>(name.size()));
    b.u8(0);  // 8-bit characters
    for (char c : name) {
        b.u8(static_cast<std::uint8_t>(c));
    }
    Record(out, 0x0031, b.data());
}

// A BIFF8 XF record. Style XFs have parent 0xFFF; cell XFs point at style 0.
void Xf(ByteSink& out, bool style, std::uint8_t usedAttributes, std::uint8_t fillColourIndex) {
    Bytes b;
    b.u16(0);                        // font
    b.u16(0);                        // number format: General
    b.u16(style ? 0xFFF5 : 0x0001);  // locked; style flag and parent
    b.u8(0x20);                      // bottom aligned
    b.u8(0);                         // rotation
    b.u8(0);                         // indent
    b.u8(usedAttributes);            // attributes this XF sets itself
    b.u32(0);                        // borders: none
    const bool solid = fillColourIndex != 0;
    b.u32(solid ? (1u << 26) : 0);  // fill pattern 1 = solid
    const std::uint16_t foreground = solid ? fillColourIndex : 0x40;
    b.u16(static_cast<std::uint16_t>(foreground | (0x41 << 7)));
    Record(out, 0x00E0, b.data());
}

}  // namespace

BiffWriter::BiffWriter(std::vector<BiffSheet> sheets, const BiffStrings& strings,
                       const std::vector<std::uint32_t>& fillColours)
    : sheets_(std::move(sheets)), strings_(strings) {
    palette_.assign(kDefaultPalette.begin(), kDefaultPalette.end());
    std::vector<bool> taken(palette_.size(), false);
    fillPaletteIndex_.assign(fillColours.size(), 0);
    std::vector<std::size_t> unmatched;
    for (std::size_t i = 0; i < fillColours.size(); ++i) {
        const std::uint32_t rgb = BgrToRgb(fillColours[i]);
        const auto it = std::find(palette_.begin(), palette_.end(), rgb);
        if (it == palette_.end()) {
            unmatched.push_back(i);
            continue;
        }
        const auto slot = static_cast<std::size_t>(it - palette_.begin());
        taken[slot] = true;
        fillPaletteIndex_[i] = static_cast<std::uint8_t>(8 + slot);
    }
    std::size_t next = palette_.size();
    for (std::size_t i : unmatched) {
        while (next > 0 && taken[next - 1]) {
            --next;
        }
        if (next == 0) {
            throw std::runtime_error("more than 56 distinct fill colours");
        }
        --next;
        taken[next] = true;
        palette_[next] = BgrToRgb(fillColours[i]);
        fillPaletteIndex_[i] = static_cast<std::uint8_t>(8 + next);
        customPalette_ = true;
    }
}

void BiffWriter::write(ByteSink& out) const {
    // Each sheet's layout gives its size, hence where the next one starts,
    // then guides its writing. The layouts, a pass over every cell, are
    // worked out on a second thread while this one builds the string table
    // (a failure here waits for them as the future goes).
    const auto layAll = [this] {
        std::vector<SheetLayout> all;
        all.reserve(sheets_.size());
        for (const BiffSheet& sheet : sheets_) {
            all.push_back(layout(sheet));
        }
        return all;
    };
    std::future<std::vector<SheetLayout>> laying;
    try {
        laying = std::async(std::launch::async, layAll);
    } catch (const std::system_error&) {
        // No thread to be had: laid out below, on this one.
    }
    Globals globals;
    std::vector<std::size_t> sheetOffsetAt;
    buildGlobals(globals, sheetOffsetAt);
    const std::vector<SheetLayout> layouts = laying.valid() ? laying.get() : layAll();

    std::uint64_t position = globals.size();
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        if (position > UINT32_MAX) {
            throw std::runtime_error("workbook stream larger than 4 GiB");
        }
        PutU32(globals.head, sheetOffsetAt[i], static_cast<std::uint32_t>(position));
        position += sheetSize(layouts[i], i == 0);
    }
    if (position > UINT32_MAX) {
        throw std::runtime_error("workbook stream larger than 4 GiB");
    }

    BackgroundSink buffered(out);
    buffered.write(globals.head.data(), globals.head.size());
    buffered.write(globals.sst.get(), globals.sstSize);
    buffered.write(globals.tail.data(), globals.tail.size());
    globals = {};
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        writeSheet(buffered, sheets_[i], layouts[i], i == 0);
    }
    buffered.flush();
}

void BiffWriter::buildGlobals(Globals& built, std::vector<std::size_t>& sheetOffsetAt) const {
    std::vector<std::uint8_t>& globals = built.head;
    VectorSink out(globals);
    Bof(out, 0x0005);
    Record16(out, 0x00E1, 0x04B0);  // INTERFACEHDR: UTF-16 code page
    Record16(out, 0x00C1, 0);       // MMS
    Record(out, 0x00E2, {});        // INTERFACEEND
    {
        Bytes b;  // WRITEACCESS: user name, padded with blanks to 112 bytes
        const std::string_view user = "Velmora";
        b.u16(static_cast<std::uint16_t>(user.size()));
        b.u8(0);
        for (char c : user) {
            b.u8(static_cast<std::uint8_t>(c));
        }
        b.data().resize(112, 0x20);
        Record(out, 0x005C, b.data());
    }
    Record16(out, 0x0042, 0x04B0);  // CODEPAGE
    Record16(out, 0x0161, 0);       // DSF
    {
        Bytes b;  // TABID
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            b.u16(static_cast<std::uint16_t>(i + 1));
        }
        Record(out, 0x013D, b.data());
    }
    Record16(out, 0x009C, 0x000E);  // FNGROUPCOUNT
    Record16(out, 0x0019, 0);       // WINDOWPROTECT
    Record16(out, 0x0012, 0);       // PROTECT
    Record16(out, 0x0013, 0);       // PASSWORD
    Record16(out, 0x01AF, 0);       // PROT4REV
    Record16(out, 0x01BC, 0);       // PROT4REVPASS
    {
        Bytes b;  // WINDOW1
        b.u16(0x01E0);
        b.u16(0x005A);
        b.u16(0x3FCF);
        b.u16(0x2A4E);
        b.u16(0x0038);
        b.u16(0);  // active sheet
        b.u16(0);  // first visible tab
        b.u16(1);  // selected tabs
        b.u16(0x0258);
        Record(out, 0x003D, b.data());
    }
    Record16(out, 0x0040, 0);  // BACKUP
    Record16(out, 0x008D, 0);  // HIDEOBJ
    Record16(out, 0x0022, 0);  // DATEMODE: 1900
    Record16(out, 0x000E, 1);  // PRECISION: as displayed off
    Record16(out, 0x01B7, 0);  // REFRESHALL
    Record16(out, 0x00DA, 0);  // BOOKBOOL
    for (int i = 0; i < 4; ++i) {
        Font(out);  // index 4 does not exist in BIFF; 0 to 3 suffice
    }
    Xf(out, true, 0x00, 0);
    for (int i = 1; i < 15; ++i) {
        Xf(out, true, 0xF4, 0);
    }
    Xf(out, false, 0x00, 0);  // 15: the default cell format
    for (std::uint8_t index : fillPaletteIndex_) {
        Xf(out, false, 0x40, index);  // 16 onwards: one solid fill each
    }
    {
        Bytes b;  // STYLE: built-in "Normal" on XF 0
        b.u16(0x8000);
        b.u8(0);
        b.u8(0xFF);
        Record(out, 0x0293, b.data());
    }
    if (customPalette_) {
        Bytes b;
        b.u16(static_cast<std::uint16_t>(palette_.size()));
        for (std::uint32_t rgb : palette_) {
            b.u8(static_cast<std::uint8_t>(rgb >> 16));
            b.u8(static_cast<std::uint8_t>(rgb >> 8));
            b.u8(static_cast<std::uint8_t>(rgb));
            b.u8(0);
        }
        Record(out, 0x0092, b.data());
    }
    Record16(out, 0x0160, 1);  // USESELFS
    for (const BiffSheet& sheet : sheets_) {
        const std::u16string name = Utf8ToUtf16(sheet.name);
        Bytes b;  // BOUNDSHEET: stream position patched once sizes are known
        b.u32(0);
        b.u8(0);  // visible
        b.u8(0);  // worksheet
        b.u8(static_cast<std::uint8_t>(name.size()));
        b.u8(1);  // UTF-16
        for (char16_t c : name) {
            b.u16(c);
        }
        sheetOffsetAt.push_back(globals.size() + 4);
        Record(out, 0x0085, b.data());
    }

    // SST, split into CONTINUE records. A string's header never splits; its
    // character array may, and then the CONTINUE record starts with the
    // flag byte of the characters that follow. It is assembled in a buffer
    // of its own, sized for the most it can take: a text's stored form
    // takes at most two bytes a byte of UTF-8 (a unit comes from one byte
    // or more, two units from four), plus 3 bytes of header; a record holds
    // at least 8,220 bytes before the next starts, which adds 5 bytes.
    struct Bucket {
        std::uint32_t streamPosition;
        std::uint16_t recordOffset;
    };
    std::vector<Bucket> buckets;
    const std::size_t sstSize = strings_.size();
    const std::size_t perBucket = std::max<std::size_t>(8, (sstSize + 127) / 128);
    std::size_t payload = 8;
    for (std::size_t n = 0; n < sstSize; ++n) {
        payload += 2 * strings_.text(n).size() + 3;
    }
    const std::size_t bound = payload + 5 * (payload / 8000 + 4);
    std::unique_ptr<std::uint8_t[]> sst(new std::uint8_t[bound]);
    std::uint8_t* const base = sst.get();
    const std::size_t streamBase = globals.size();
    std::uint8_t* at = base;
    std::uint8_t* recordStart = base;
    const auto begin = [&](std::uint16_t type) {
        recordStart = at;
        PutU16Raw(at, type);
        at += 4;
    };
    const auto end = [&] {
        PutU16Raw(recordStart + 2, static_cast<std::uint16_t>(at - recordStart - 4));
    };
    const auto room = [&] {
        return kMaxRecordData - static_cast<std::size_t>(at - recordStart - 4);
    };
    begin(0x00FC);
    PutU16Raw(at, static_cast<std::uint16_t>(strings_.references));
    PutU16Raw(at + 2, static_cast<std::uint16_t>(strings_.references >> 16));
    PutU16Raw(at + 4, static_cast<std::uint16_t>(sstSize));
    PutU16Raw(at + 6, static_cast<std::uint16_t>(sstSize >> 16));
    at += 8;
    std::u16string units;
    std::size_t untilBucket = 0;
    for (std::size_t n = 0; n < sstSize; ++n) {
        const std::string_view text = strings_.text(n);
        // Plain ASCII, most cell texts, is its own compressed form.
        const bool ascii = isAscii(text.data(), text.size());
        if (!ascii) {
            units = Utf8ToUtf16(text);
        }
        const std::size_t length = ascii ? text.size() : units.size();
        if (length > 0xFFFF) {
            throw std::runtime_error("cell text longer than 65,535 characters");
        }
        const bool wide =
            !ascii && std::any_of(units.begin(), units.end(), [](char16_t c) { return c > 0xFF; });
        const std::size_t unitSize = wide ? 2 : 1;
        if (room() < 3 + unitSize) {
            end();
            begin(0x003C);
        }
        if (untilBucket == 0) {
            buckets.push_back({static_cast<std::uint32_t>(streamBase + (at - base)),
                               static_cast<std::uint16_t>(at - recordStart)});
            untilBucket = perBucket;
        }
        --untilBucket;
        if (ascii && room() >= 3 + length) {
            // The common case: a short ASCII text that fits the record.
            at[0] = static_cast<std::uint8_t>(length);
            at[1] = static_cast<std::uint8_t>(length >> 8);
            at[2] = 0;
            std::memcpy(at + 3, text.data(), length);
            at += 3 + length;
            continue;
        }
        at[0] = static_cast<std::uint8_t>(length);
        at[1] = static_cast<std::uint8_t>(length >> 8);
        at[2] = wide ? 1 : 0;
        at += 3;
        std::size_t done = 0;
        while (done < length) {
            std::size_t fits = room() / unitSize;
            if (fits == 0) {
                end();
                begin(0x003C);
                *at++ = wide ? 1 : 0;
                fits = room() / unitSize;
            }
            const std::size_t count = std::min(fits, length - done);
            if (ascii) {
                std::memcpy(at, text.data() + done, count);
                at += count;
            } else {
                for (std::size_t k = done; k < done + count; ++k) {
                    *at++ = static_cast<std::uint8_t>(units[k]);
                    if (wide) {
                        *at++ = static_cast<std::uint8_t>(units[k] >> 8);
                    }
                }
            }
            done += count;
        }
    }
    end();
    built.sst = std::move(sst);
    built.sstSize = static_cast<std::size_t>(at - base);
    VectorSink after(built.tail);
    {
        Bytes b;  // EXTSST: where every perBucket-th string starts
        b.u16(static_cast<std::uint16_t>(perBucket));
        for (const Bucket& bucket : buckets) {
            b.u32(bucket.streamPosition);
            b.u16(bucket.recordOffset);
            b.u16(0);
        }
        Record(after, 0x00FF, b.data());
    }
    Record(after, 0x000A, {});  // EOF
}

namespace {

// The used columns of one row, [first, last); first == last for a row
// without a used cell.
struct Span {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
};

Span RowSpan(std::span<const WriterCell> row) {
    std::size_t a = 0;
    while (a < row.size() && !row[a].used()) {
        ++a;
    }
    std::size_t b = row.size();
    while (b > a && !row[b - 1].used()) {
        --b;
    }
    return {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)};
}

constexpr std::size_t kRowRecordBytes = 20;
constexpr std::size_t kTextCellBytes = 14;   // LABELSST
constexpr std::size_t kBlankCellBytes = 10;  // BLANK

}  // namespace

BiffWriter::SheetLayout BiffWriter::layout(const BiffSheet& sheet) {
    SheetLayout l;
    bool any = false;
    for (std::size_t r = 0; r < sheet.rowCount(); ++r) {
        const std::span<const WriterCell> row = sheet.row(r);
        const Span s = RowSpan(row);
        if (s.first == s.last) {
            continue;
        }
        if (!any) {
            l.firstRow = static_cast<std::uint32_t>(r);
            l.firstCol = s.first;
            any = true;
        }
        l.lastRow = static_cast<std::uint32_t>(r + 1);
        l.firstCol = std::min(l.firstCol, s.first);
        l.lastCol = std::max(l.lastCol, s.last);
        l.cellBytes += kRowRecordBytes;
        for (std::size_t c = s.first; c < s.last; ++c) {
            if (row[c].text != 0) {
                l.cellBytes += kTextCellBytes;
            } else if (row[c].fill != 0) {
                l.cellBytes += kBlankCellBytes;
            }
        }
    }
    return l;
}

void BiffWriter::writeSheetHead(ByteSink& out, const SheetLayout& l) {
    Bof(out, 0x0010);
    Record16(out, 0x000D, 1);    // CALCMODE: automatic
    Record16(out, 0x000C, 100);  // CALCCOUNT
    Record16(out, 0x000F, 1);    // REFMODE: A1
    Record16(out, 0x0011, 0);    // ITERATION
    {
        Bytes b;
        b.f64(0.001);
        Record(out, 0x0010, b.data());  // DELTA
    }
    Record16(out, 0x005F, 1);  // SAVERECALC
    Record16(out, 0x002A, 0);  // PRINTHEADERS
    Record16(out, 0x002B, 0);  // PRINTGRIDLINES
    Record16(out, 0x0082, 1);  // GRIDSET
    {
        Bytes b;
        b.zeros(8);
        Record(out, 0x0080, b.data());  // GUTS
    }
    {
        Bytes b;
        b.u16(0);
        b.u16(0x00FF);
        Record(out, 0x0225, b.data());  // DEFAULTROWHEIGHT
    }
    Record16(out, 0x0081, 0x04C1);  // WSBOOL
    {
        Bytes b;
        b.u32(l.firstRow);
        b.u32(l.lastRow);
        b.u16(l.firstCol);
        b.u16(l.lastCol);
        b.u16(0);
        Record(out, 0x0200, b.data());  // DIMENSIONS
    }
}

void BiffWriter::writeSheetTail(ByteSink& out, bool first) {
    {
        Bytes b;  // WINDOW2
        b.u16(first ? 0x06B6 : 0x00B6);
        b.u16(0);
        b.u16(0);
        b.u16(0x40);  // gridline colour: automatic
        b.u16(0);
        b.u16(0);
        b.u16(0);
        b.u32(0);
        Record(out, 0x023E, b.data());
    }
    Record(out, 0x000A, {});  // EOF
}

std::uint64_t BiffWriter::sheetSize(const SheetLayout& l, bool first) {
    CountingSink counter;
    writeSheetHead(counter, l);
    writeSheetTail(counter, first);
    return counter.count + l.cellBytes;
}

void BiffWriter::writeSheet(BackgroundSink& out, const BiffSheet& sheet, const SheetLayout& l,
                            bool first) const {
    writeSheetHead(out, l);

    // Cells go in blocks of 32 rows (the ROW records of the block, then its
    // cells), assembled in one buffer that goes out when it holds a sink's
    // worth: a 65,536-row sheet has millions of records, too many for a
    // call each, and a piece that large passes the sink's own buffer by.
    std::vector<std::uint8_t> block;
    std::size_t filled = 0;
    std::uint64_t written = 0;
    for (std::uint32_t blockStart = l.firstRow; blockStart < l.lastRow; blockStart += 32) {
        const std::uint32_t blockEnd = std::min(blockStart + 32, l.lastRow);
        std::size_t bytes = 0;
        for (std::uint32_t r = blockStart; r < blockEnd; ++r) {
            bytes += kRowRecordBytes + sheet.row(r).size() * kTextCellBytes;
        }
        // A cell record is stored as two words of eight bytes, the second
        // running two bytes past it into the next record or the slack.
        constexpr std::size_t kSlack = 2;
        if (block.size() < filled + bytes + kSlack) {
            block.resize(std::max(filled + bytes, BackgroundSink::kCapacity + bytes) + kSlack);
        }
        std::uint8_t* at = block.data() + filled;
        for (std::uint32_t r = blockStart; r < blockEnd; ++r) {
            const Span s = RowSpan(sheet.row(r));
            if (s.first == s.last) {
                continue;
            }
            std::uint8_t row[kRowRecordBytes] = {0x08, 0x02, 16, 0};
            PutU16Raw(row + 4, static_cast<std::uint16_t>(r));
            PutU16Raw(row + 6, s.first);
            PutU16Raw(row + 8, s.last);
            PutU16Raw(row + 10, 0x00FF);  // default height
            PutU16Raw(row + 16, 0x0100);
            PutU16Raw(row + 18, kDefaultCellXf);
            std::memcpy(at, row, sizeof row);
            at += sizeof row;
        }
        for (std::uint32_t r = blockStart; r < blockEnd; ++r) {
            const std::span<const WriterCell> cells = sheet.row(r);
            const auto row16 = static_cast<std::uint16_t>(r);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const WriterCell& cell = cells[c];
                if (!cell.used()) {
                    continue;
                }
                const std::uint16_t xf =
                    cell.fill == 0 ? kDefaultCellXf
                                   : static_cast<std::uint16_t>(kFirstFillXf + cell.fill - 1);
                if (cell.text != 0) {
                    // LABELSST: type 0x00FD, 10 bytes; row, column, XF, SST index.
                    PutU64Raw(at, 0x000A00FDull | (std::uint64_t{row16} << 32) |
                                      (static_cast<std::uint64_t>(c) << 48));
                    PutU64Raw(at + 8, xf | (std::uint64_t{sstPlace(cell.text)} << 16));
                    at += kTextCellBytes;
                } else {
                    std::uint8_t rec[kBlankCellBytes] = {0x01, 0x02, 6, 0};
                    PutU16Raw(rec + 4, row16);
                    PutU16Raw(rec + 6, static_cast<std::uint16_t>(c));
                    PutU16Raw(rec + 8, xf);
                    std::memcpy(at, rec, sizeof rec);
                    at += sizeof rec;
                }
            }
        }
        filled = static_cast<std::size_t>(at - block.data());
        if (filled >= BackgroundSink::kCapacity || blockEnd == l.lastRow) {
            block = out.handOver(std::move(block), filled);
            written += filled;
            filled = 0;
        }
    }
    if (written != l.cellBytes) {
        // The offsets in the globals were worked out from the layout.
        throw std::logic_error("sheet cells take " + std::to_string(written) + " bytes, not the " +
                               std::to_string(l.cellBytes) + " planned");
    }
    writeSheetTail(out, first);
}

void SaveBiffWorkbook(const std::filesystem::path& target, std::vector<BiffSheet> sheets,
                      const BiffStrings& strings, const std::vector<std::uint32_t>& fillColours) {
    if (sheets.empty()) {
        throw ErreurEcriture(target, Cause(CodeErreur::ClasseurSansFeuilleAEcrire));
    }
    Ole2Writer file(target, "Workbook");
    try {
        BiffWriter(std::move(sheets), strings, fillColours).write(file.stream());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        if (what.rfind(target.string(), 0) == 0) {
            throw;
        }
        throw std::runtime_error(target.string() + ": " + what);
    }
    file.commit();
}

}  // namespace velmora
