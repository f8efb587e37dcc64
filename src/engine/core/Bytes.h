/*
 * Appends fields to a byte string and reads them back in the same order through Reader. Integers
 * are written byte by byte with shifts, so the layout does not depend on the machine's byte order,
 * and floats travel as their bit patterns. The format carries no type tags: reader and writer must
 * agree on the sequence.
 */
#pragma once
#include <bit>
#include <cstdint>
#include <string>

// Little-endian binary fields for the game's own file formats, and the checksum they carry.
namespace engine::bytes {

inline uint64_t Fnv1a(const char* data, size_t size) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        // The unsigned cast matters: a negative char would sign-extend and flip the upper bits of
        // the hash.
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

inline void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }

inline void PutU32(std::string& out, uint32_t v) {
    // 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

inline void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

inline void PutF32(std::string& out, float v) { PutU32(out, std::bit_cast<uint32_t>(v)); }
inline void PutF64(std::string& out, double v) { PutU64(out, std::bit_cast<uint64_t>(v)); }

// Seven bits a byte, low first: small counts take one byte.
inline void PutVarint(std::string& out, uint64_t v) {
    // The high bit says another byte follows: 300 becomes AC 02.
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Signed values near zero stay short: 0, -1, 1, -2, ... as 0, 1, 2, 3, ...
inline void PutSigned(std::string& out, int64_t v) {
    // The right shift gives all ones for a negative value, so -2 becomes 3 and 2 becomes 4.
    PutVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

inline void PutBytes(std::string& out, const std::string& bytes) {
    PutU32(out, static_cast<uint32_t>(bytes.size()));
    out += bytes;
}

// Bounds-checked reader over a byte string: every read says whether the bytes were there.
class Reader {
public:
    // Keeps a reference, so the string must outlive the reader, and pos must not exceed its size
    // or left() wraps.
    Reader(const std::string& bytes, size_t pos) : _bytes(bytes), _pos(pos) {}
    size_t left() const { return _bytes.size() - _pos; }
    size_t position() const { return _pos; }
    bool U8(uint8_t& v) {
        if (left() < 1) return false;
        v = static_cast<uint8_t>(_bytes[_pos++]);
        return true;
    }
    bool U32(uint32_t& v) {
        // A short read leaves both the position and v untouched.
        if (left() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(_bytes[_pos++])) << (8 * i);
        return true;
    }
    bool U64(uint64_t& v) {
        if (left() < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(static_cast<uint8_t>(_bytes[_pos++])) << (8 * i);
        return true;
    }
    bool F32(float& v) {
        uint32_t bits = 0;
        if (!U32(bits)) return false;
        v = std::bit_cast<float>(bits);
        return true;
    }
    bool F64(double& v) {
        uint64_t bits = 0;
        if (!U64(bits)) return false;
        v = std::bit_cast<double>(bits);
        return true;
    }
    bool Varint(uint64_t& v) {
        v = 0;
        // At most ten bytes are read. On failure the bytes already taken stay consumed and v holds
        // a partial value.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t byte = 0;
            if (!U8(byte)) return false;
            v |= uint64_t(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return false;  // longer than any 64-bit value
    }
    bool Signed(int64_t& v) {
        uint64_t u = 0;
        if (!Varint(u)) return false;
        // The second term is all ones for odd input and 0 for even, so 3 gives 1 ^ ~0 = -2.
        v = static_cast<int64_t>((u >> 1) ^ (~(u & 1) + 1));
        return true;
    }
    bool Bytes(std::string& v) {
        uint32_t size = 0;
        // The size is checked before copying, so a corrupt length cannot cause a huge allocation.
        if (!U32(size) || left() < size) return false;
        v.assign(_bytes, _pos, size);
        _pos += size;
        return true;
    }

private:
    const std::string& _bytes;
    size_t _pos;
};

}  // namespace engine::bytes
