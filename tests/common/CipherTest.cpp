/*
 * Checks Base64 decoding, triple DES in ECB mode and the byte scrambler against known vectors and
 * edge cases. The tests state their data as hex or text, and Decode and Crypt wrap the raw pointer
 * calls so that a test can compare whole byte vectors. Both wrappers also make checks of their own
 * on each call, so a test that uses them covers more than its body shows. Tests about null, shared
 * or overlapping buffers call the functions directly, because the wrappers give input and output
 * separate storage.
 */
#include "common/Cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/Keys.h"

namespace common {
namespace {

using Bytes = std::vector<unsigned char>;

// Reads two hex digits per byte, in either letter case. A pair that does not start with a number
// makes std::stoi throw, which fails the test that holds the bad constant.
Bytes FromHex(const std::string& hex) {
  Bytes out;
  // Testing i + 1 rather than subtracting from size() keeps an empty string from wrapping around,
  // and drops an odd last digit: "fbf" gives the single byte FB.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// A literal passed here ends at its first zero byte, so expected data that contains zeros has to
// go through FromHex instead.
Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// ---- Base64 ----

struct DecodeResult {
  // One of the kBase64 codes; the meaning of length depends on it.
  int code;
  // Starts as the capacity. Afterwards it is the count of bytes written on success, the size
  // needed when the destination is too small, and still the capacity for invalid text.
  std::size_t length;
  // Filled on success only and empty for the other codes.
  Bytes bytes;
};

// Runs one decode into a buffer of the given capacity and checks on the way that nothing lands
// behind it. The default of 64 is ample for the short sources used here.
DecodeResult Decode(const std::string& source, std::size_t capacity = 64) {
  Bytes buffer(capacity + 8, 0xAA);  // guard bytes after the capacity
  DecodeResult r{0, capacity, {}};
  r.code = Base64Decode(source.data(), source.size(), buffer.data(), r.length);
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do not
  // compile in a function that returns one.
  EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<long>(capacity), buffer.end(),
                          [](unsigned char b) { return b == 0xAA; }))
      << "written past the capacity";
  // Length counts written bytes only on success. For "TWFu" with capacity 2 it comes back as 3,
  // and copying that many would take a guard byte for data.
  if (r.code == kBase64Done)
    r.bytes.assign(buffer.begin(), buffer.begin() + static_cast<long>(r.length));
  return r;
}

// The leftover bits can be followed in "TR==": T is 19 and R is 17, giving 010011 010001. The
// first eight bits are 01001101, which is "M", and the last four, 0001, are dropped, so the text
// decodes just as "TQ==" does.
TEST(Base64Decode, DecodesValidText) {
  struct Case {
    const char* source;
    const char* decoded;
  } cases[] = {
      {"TWFu", "Man"},     {"TWE=", "Ma"},       {"TQ==", "M"},
      {"TWFuTQ", "Man"},   // the incomplete last group yields nothing
      {"TQ=", ""},         {"==", ""},
      // RFC 4648 section 10
      {"Zg==", "f"},       {"Zm8=", "fo"},       {"Zm9v", "foo"},
      {"Zm9vYg==", "foob"}, {"Zm9vYmE=", "fooba"}, {"Zm9vYmFy", "foobar"},
      // bits left over in a padded group are dropped, not checked
      {"TR==", "M"},       {"TWF=", "Ma"},
      // padding after the last whole group adds nothing
      {"TWFu==", "Man"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    DecodeResult r = Decode(c.source);
    EXPECT_EQ(r.code, kBase64Done);
    EXPECT_EQ(r.bytes, FromText(c.decoded));
  }
  // These characters are the last two of the alphabet, 62 and 63: 111110 111111 111110 111111
  // regroups to FB FF BF.
  EXPECT_EQ(Decode("+/+/").bytes, FromHex("fbffbf"));
  // Bytes with the high bit set and a zero in the middle show that the output is treated as binary
  // and not as text.
  EXPECT_EQ(Decode("gIGC/f7/AAE=").bytes, FromHex("808182fdfeff0001"));
}

TEST(Base64Decode, RejectsInvalidTextWithoutWriting) {
  const char* invalid[] = {
      "TW E=",      // blank
      "T===",       // third "="
      "TQ==TQ==",   // data after padding
      "TQ=a",       // alphabet after "="
      "TWFu\r\n",   // line break
      "TWF\x80",    // high bit
      "-_-_",       // URL-safe alphabet is not accepted
  };
  for (const char* source : invalid) {
    SCOPED_TRACE(source);
    // Sixteen bytes are more than the longest source here needs, (8 * 6 + 7) / 8 = 6, so a
    // too-small result cannot hide the invalid one.
    DecodeResult r = Decode(source, 16);
    EXPECT_EQ(r.code, kBase64Invalid);
    EXPECT_EQ(r.length, 16u) << "length changed";
  }
}

TEST(Base64Decode, ReportsTheSizeNeededWhenTheDestinationIsTooSmall) {
  DecodeResult r = Decode("TWFu", 2);
  EXPECT_EQ(r.code, kBase64TooSmall);
  // (4 * 6 + 7) / 8 = 3 in whole numbers. The length now reports a need and not bytes written.
  EXPECT_EQ(r.length, 3u);
  // The bound is taken from the source length, not from the padding.
  EXPECT_EQ(Decode("TWE=", 2).code, kBase64TooSmall);
  // The bound can exceed the real result: this text decodes to 3 bytes, yet a caller must offer 5.
  EXPECT_EQ(Decode("TWFuTQ", 4).length, 5u);  // (6 * 6 + 7) / 8

  // A null destination asks for the size. The length claims 100 bytes of room, so the null pointer
  // alone must cause the too-small code, and the 100 is replaced by (8 * 6 + 7) / 8 = 6.
  std::size_t length = 100;
  EXPECT_EQ(Base64Decode("Zm9vYmFy", 8, nullptr, length), kBase64TooSmall);
  EXPECT_EQ(length, 6u);
}

TEST(Base64Decode, EmptySourceDecodesToNothing) {
  // The length claims more than the one-byte buffer holds, which does no harm only because an
  // empty source writes nothing. It must still be reset to 0.
  std::size_t length = 32;
  unsigned char buffer[1];
  EXPECT_EQ(Base64Decode("", 0, buffer, length), kBase64Done);
  EXPECT_EQ(length, 0u);
}

TEST(Base64Decode, ReadsOnlyTheGivenLength) {
  std::size_t length = 16;
  unsigned char buffer[16];
  // The bytes after the length would be invalid; they must not be looked at.
  EXPECT_EQ(Base64Decode("TWFu!!!!", 4, buffer, length), kBase64Done);
  EXPECT_EQ(Bytes(buffer, buffer + length), FromText("Man"));
}

// ---- Triple DES ----

Bytes Crypt(const Bytes& key16, const Bytes& input, int mode) {
  // The output has exactly the size of the input, since this mode adds no padding. key16 must hold
  // 16 bytes, as only its pointer is passed on.
  Bytes output(input.size(), 0);
  std::size_t outLength = 0;
  EXPECT_EQ(TripleDesEcb(key16.data(), input.data(), input.size(), output.data(), &outLength, mode),
            0);
  EXPECT_EQ(outLength, input.size());
  return output;
}

// All three fields are hex. The key has 16 digits in the single DES suite, which doubles it, and
// 32 in the two-key suite.
struct DesVector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DesVector. Without it a failure would print the raw bytes of three pointers.
void PrintTo(const DesVector& v, std::ostream* os) { *os << v.key << " " << v.plain; }

// With key 1 equal to key 2 the two-key form is single DES: FIPS 46-3 and SP 800-20
// known-answer tests (variable plaintext, variable key, S-box tests, FIPS 81 ECB example).
class SingleDesVectors : public ::testing::TestWithParam<DesVector> {};

TEST_P(SingleDesVectors, EncryptAndDecrypt) {
  const auto& v = GetParam();
  // Encrypt, decrypt, encrypt with one key cancels down to a single encryption, so writing the
  // 8-byte key twice gives the single DES result.
  Bytes key = FromHex(std::string(v.key) + v.key);
  Bytes plain = FromHex(v.plain), cipher = FromHex(v.cipher);
  EXPECT_EQ(Crypt(key, plain, kDesEncrypt), cipher);
  EXPECT_EQ(Crypt(key, cipher, kDesDecrypt), plain);
}

INSTANTIATE_TEST_SUITE_P(
    PublishedVectors, SingleDesVectors,
    ::testing::Values(
        DesVector{"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        DesVector{"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
        DesVector{"0101010101010101", "4000000000000000", "DD7F121CA5015619"},
        DesVector{"0101010101010101", "2000000000000000", "2E8653104F3834EA"},
        DesVector{"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
        DesVector{"4001010101010101", "0000000000000000", "0EEC1487DD8C26D5"},
        DesVector{"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
        DesVector{"0131D9619DC1376E", "5CD54CA83DEF57DA", "7A389D10354BD271"},
        DesVector{"0123456789ABCDEF", "4E6F77206973207468652074696D6520666F7220616C6C20",
                  "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53"}));

// Credentials already stored and those the account server sends were made with these bytes.
class TwoKeyVectors : public ::testing::TestWithParam<DesVector> {};

// Here the two key halves differ, so mixing up their order or using one for both would change the
// result.
TEST_P(TwoKeyVectors, EncryptAndDecrypt) {
  const auto& v = GetParam();
  Bytes key = FromHex(v.key), plain = FromHex(v.plain), cipher = FromHex(v.cipher);
  EXPECT_EQ(Crypt(key, plain, kDesEncrypt), cipher);
  EXPECT_EQ(Crypt(key, cipher, kDesDecrypt), plain);
}

constexpr const char* kCredentialKey = "1032547698BADCFE0123456789ABCDEF";
// Many bytes here are 80 or above, which would expose key bytes being sign-extended on their way
// into the key schedule.
constexpr const char* kHighBitKey = "E0FEE0FEF1FEF1FE3B1C0A9F7E6D5C42";
// A zero block, a 16-byte text, a length-prefixed UTF-8 credential with a 2-byte tail, and 32
// bytes of every kind.
constexpr const char* kZeroBlock = "0000000000000000";
constexpr const char* kTwoBlocks = "736B2D30313233343536373839616263";
// 34 bytes: four whole blocks and the tail AF91. Both expected ciphertexts end in the same AF91,
// because a partial block is passed through unencrypted.
constexpr const char* kWithTail =
    "00000013E4B893E588A9E8AFB4E6988EE4B9A6E79A84E69CBAE599A8E7BFBBE8AF91";
constexpr const char* kMixedBytes =
    "073C71A6DB10457AAFE4194E83B8ED22578CC1F62B6095CAFF34699ED3083D72";

INSTANTIATE_TEST_SUITE_P(
    StoredCredentials, TwoKeyVectors,
    ::testing::Values(
        DesVector{kCredentialKey, kZeroBlock, "77EFE01550EC0D06"},
        DesVector{kCredentialKey, kTwoBlocks, "5AE5FC6BA83B10774424456E1DE3B42F"},
        DesVector{kCredentialKey, kWithTail,
                  "4E3C5B835B9E3CCFF33DA0A3A853B4B525AE2B66E2A0AB5040C0A7D686A1A6F5AF91"},
        DesVector{kCredentialKey, kMixedBytes,
                  "57890AA3A77C5012166115927C1F6F718724618AE0B54861EE7EEE7D62C0DC6E"},
        DesVector{kHighBitKey, kZeroBlock, "E03C61265E84A853"},
        DesVector{kHighBitKey, kTwoBlocks, "751C37E4DD93A725860454603DFE9991"},
        DesVector{kHighBitKey, kWithTail,
                  "94FDA80AC6E2AD9D7C67F41CB020BC22044D6128FCB8D04A24A35EEE86AE5CD1AF91"},
        DesVector{kHighBitKey, kMixedBytes,
                  "3169834F56EE977ABC2CA024D0812CAA168CEF4130CCE4F6CEB1A837EF825B57"}));

// Exactly 24 bytes, three blocks. The spelling "qufck" belongs to the published vector; correcting
// it would break every ciphertext compared with this text.
const Bytes kFoxPlain = FromText("The qufck brown fox jump");

TEST(TripleDesEcb, TwoKeyVector) {
  Bytes key = FromHex("0123456789ABCDEF23456789ABCDEF01");
  Bytes cipher = FromHex("C44862F70CF2FBDC9077D0909FA91B884CABD61FC58E0CBB");
  EXPECT_EQ(Crypt(key, kFoxPlain, kDesEncrypt), cipher);
  EXPECT_EQ(Crypt(key, cipher, kDesDecrypt), kFoxPlain);
}

// SP 800-67 example; the two-key form is this with key 3 = key 1.
TEST(TripleDesEcb, ThreeKeyCoreMatchesTheSp80067Example) {
  // The third key differs from the first, so decryption must really run the keys in reverse. The
  // two-key form cannot show a mistake there, as its first and third keys are equal.
  Bytes key = FromHex("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
  Bytes cipher = FromHex("A826FD8CE53B855FCCE21C8112256FE668D5C05DD9B6B900");
  Bytes out(kFoxPlain.size());
  detail::TripleDesEde3Ecb(key.data(), kFoxPlain.data(), kFoxPlain.size(), out.data(), kDesEncrypt);
  EXPECT_EQ(out, cipher);
  detail::TripleDesEde3Ecb(key.data(), cipher.data(), cipher.size(), out.data(), kDesDecrypt);
  EXPECT_EQ(out, kFoxPlain);
}

TEST(TripleDesEcb, ParityBitsAreIgnored) {
  Bytes key = FromHex("0123456789ABCDEF23456789ABCDEF01");
  Bytes flipped = key;
  // DES uses 56 of the 64 key bits and leaves the lowest bit of each byte for parity. Flipping
  // just that bit, 01 to 00 or 23 to 22, must not change the ciphertext.
  for (auto& b : flipped) b ^= 0x01;
  EXPECT_EQ(Crypt(flipped, kFoxPlain, kDesEncrypt), Crypt(key, kFoxPlain, kDesEncrypt));
}

// Shares one key and the ciphertext of kFoxPlain under it. Both are const, so a test that writes
// to its data works on a copy.
class TripleDesBuffers : public ::testing::Test {
 protected:
  const Bytes key_ = FromHex("0123456789ABCDEF23456789ABCDEF01");
  const Bytes cipher_ = FromHex("C44862F70CF2FBDC9077D0909FA91B884CABD61FC58E0CBB");
};

TEST_F(TripleDesBuffers, DecryptionLeavesTheInputUnchanged) {
  Bytes input = cipher_;
  Bytes output = Crypt(key_, input, kDesDecrypt);
  EXPECT_EQ(output, kFoxPlain);
  EXPECT_EQ(input, cipher_);
}

TEST_F(TripleDesBuffers, WorksInPlace) {
  Bytes data = kFoxPlain;
  // The length pointer may be null when the caller does not need the count.
  TripleDesEcb(key_.data(), data.data(), data.size(), data.data(), nullptr, kDesEncrypt);
  EXPECT_EQ(data, cipher_);
  TripleDesEcb(key_.data(), data.data(), data.size(), data.data(), nullptr, kDesDecrypt);
  EXPECT_EQ(data, kFoxPlain);
}

TEST_F(TripleDesBuffers, OverlappingOutputGivesTheSameResult) {
  // With shift 3 the first output block covers the first three bytes of the second input block,
  // and with shift 8 all of it. Writing front to back would destroy input that is still unread.
  for (long shift : {-8L, -3L, 3L, 8L}) {
    SCOPED_TRACE(shift);
    // Eight spare bytes on each side of the 24 give just enough room for shifts from -8 to 8.
    Bytes buffer(kFoxPlain.size() + 16, 0);
    unsigned char* in = buffer.data() + 8;
    std::memcpy(in, kFoxPlain.data(), kFoxPlain.size());
    TripleDesEcb(key_.data(), in, kFoxPlain.size(), in + shift, nullptr, kDesEncrypt);
    EXPECT_EQ(Bytes(in + shift, in + shift + cipher_.size()), cipher_);
  }
}

TEST_F(TripleDesBuffers, BytesAfterTheLastBlockAreCopied) {
  // Eleven bytes are one block and a tail of three. Blocks are independent in ECB, so the first
  // must still equal the first block of the full ciphertext.
  Bytes input(kFoxPlain.begin(), kFoxPlain.begin() + 11);
  Bytes output = Crypt(key_, input, kDesEncrypt);
  EXPECT_EQ(Bytes(output.begin(), output.begin() + 8), Bytes(cipher_.begin(), cipher_.begin() + 8));
  EXPECT_EQ(Bytes(output.begin() + 8, output.end()), Bytes(input.begin() + 8, input.end()));
}

TEST_F(TripleDesBuffers, OtherModesWriteNothingButSetTheLength) {
  // A non-zero fill, so that clearing the output would be noticed as well as encrypting into it.
  Bytes output(kFoxPlain.size(), 0x55);
  std::size_t length = 0;
  const int unknownMode = 2;
  // The result is 0 as for a known mode, so a caller cannot tell from it that nothing was written.
  EXPECT_EQ(TripleDesEcb(key_.data(), kFoxPlain.data(), kFoxPlain.size(), output.data(), &length,
                         unknownMode),
            0);
  EXPECT_EQ(length, kFoxPlain.size());
  EXPECT_EQ(output, Bytes(kFoxPlain.size(), 0x55));
}

// ---- Scrambler and keys ----

TEST(ScrambleBuffer, TwiceRestoresTheBytes) {
  Bytes data;
  // 37 is odd, so the first 256 products give each byte value once. 300 is not a multiple of nine,
  // so the last pass through the key is cut short.
  for (int i = 0; i < 300; ++i) data.push_back(static_cast<unsigned char>(i * 37));
  Bytes scrambled = data;
  ScrambleBuffer(scrambled.data(), scrambled.size());
  // Without this check a scrambler that does nothing would pass the round trip.
  EXPECT_NE(scrambled, data);
  ScrambleBuffer(scrambled.data(), scrambled.size());
  EXPECT_EQ(scrambled, data);

  Bytes untouched = data;
  ScrambleBuffer(untouched.data(), 0);
  EXPECT_EQ(untouched, data);
}

TEST(ScrambleBuffer, KeyRepeatsEveryNineBytesAndRestartsWithEachCall) {
  // Scrambling zeros leaves the key itself in the buffer, so whole[9] must be the first key byte
  // again.
  Bytes whole(20, 0);
  ScrambleBuffer(whole.data(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(whole[i], kBufferScramblerKey[i % 9]);

  Bytes blocks(20, 0);
  ScrambleBuffer(blocks.data(), 5);
  ScrambleBuffer(blocks.data() + 5, 15);
  // A key running on from the first call would give key byte 5 here. Data must therefore be
  // unscrambled in the same pieces it was scrambled in.
  EXPECT_EQ(blocks[5], kBufferScramblerKey[0]);
}

// Stored files depend on these shapes.
TEST(Keys, HaveTheShapesTheirFilesNeed) {
  // A zero key byte would leave zero data unchanged at its place, and values below 80 hex read the
  // same as signed or unsigned char.
  for (unsigned char b : kBufferScramblerKey) {
    EXPECT_NE(b, 0);
    EXPECT_LT(b, 0x80);
  }
  for (char c : kBlockScramblerKey) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << c;
  for (char c : kInfoScramblerKey) EXPECT_TRUE(c == '0' || c == '1') << c;
}

}  // namespace
}  // namespace common
