#include "foundation/velmora_aes.h"

#include <gtest/gtest.h>

// Known answers computed with `openssl enc -aes-128-ecb` / `-aes-192-ecb`, `md5sum` and `base64`.
namespace {
// Key characters are used directly as key bytes: 16 of them select AES-128 and 24 select AES-192.
constexpr const char* kKey128 = "0123456789abcdef";
constexpr const char* kKey192 = "0123456789abcdefghijklmn";
}  // namespace

// Output length follows from the padding: "hello" is 5 bytes, filled up to 16, which makes 24
// Base64 characters. The 34-byte record grows to 48 bytes, or 64 characters.
TEST(VelmoraAES, EncryptMatchesKnownAnswers) {
    struct Case { const char* key; const char* plain; const char* cipher; };
    const Case cases[] = {
        {kKey128, "hello", "Z0x+8454yr2c7JwSWCOmOQ=="},
        {kKey128, R"({"unlockedLevelIndex":0,"coins":5})",
         "ICZucMH5HWulrNImY6/l0La+RNyblZRhQrT6xK//vBVF2sz+R+hOTnoLFUQrxmPA"},
        // A whole block gains a whole pad block.
        {kKey128, "0123456789abcdef", "cnJ+iB7c/QEApxhoeQm1ZTdyIuBhqSTFkc2cJ+oWPtQ="},
        {kKey192, "hello", "+Gft4pjWZ5Ae4V0S13ReSA=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        CipherResult encrypted = VelmoraAES::AesEncrypt(c.plain, c.key);
        ASSERT_TRUE(encrypted.ok()) << encrypted.error;
        EXPECT_EQ(encrypted.text, c.cipher);
    }
}

TEST(VelmoraAES, DecryptKeepsThePadBytes) {
    CipherResult short_ = VelmoraAES::AesDecrypt("Z0x+8454yr2c7JwSWCOmOQ==", kKey128);
    ASSERT_TRUE(short_.ok()) << short_.error;
    // Each pad byte holds the number of bytes added: 16 - 5 = 11, or 0x0b.
    EXPECT_EQ(short_.text, "hello" + std::string(11, '\x0b'));

    CipherResult whole = VelmoraAES::AesDecrypt("cnJ+iB7c/QEApxhoeQm1ZTdyIuBhqSTFkc2cJ+oWPtQ=", kKey128);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_EQ(whole.text, "0123456789abcdef" + std::string(16, '\x10'));
    // Pad values run from 1 to 16, all of them control characters, so this filter removes the pad.
    // It also drops tabs and line breaks that belong to the text.
    EXPECT_EQ(VelmoraAES::RemoveControlCharacters(whole.text), "0123456789abcdef");
}

// Null is a state of its own, so callers can tell "nothing to process" from a result and from a
// failure.
TEST(VelmoraAES, EmptyTextIsNullNotEmpty) {
    EXPECT_TRUE(VelmoraAES::AesEncrypt("", kKey128).isNull());
    EXPECT_TRUE(VelmoraAES::AesDecrypt("", kKey128).isNull());
}

// Each row breaks one rule and meets the others, so the reported failure has a single possible
// cause. The last row is sound Base64 of one whole block, which leaves only the key to reject.
TEST(VelmoraAES, BadInputFailsWithAReason) {
    struct Case { const char* text; const char* key; CipherResult::Failure failure; };
    const Case cases[] = {
        {"Z0x+8454yr2c7JwSWCOmOQ=", kKey128, CipherResult::Failure::NotBase64},    // length not 4n
        {"Z0x+8454yr2c7Jw*WCOmOQ==", kKey128, CipherResult::Failure::NotBase64},   // outside the alphabet
        {"Z0x=8454yr2c7JwSWCOmOQ==", kKey128, CipherResult::Failure::NotBase64},   // padding inside
        {"Z0x+8454yr2c7JwSWCOmOQ==\n", kKey128, CipherResult::Failure::NotBase64}, // line break
        {"aGVsbG8=", kKey128, CipherResult::Failure::NotWholeBlocks},              // 5 bytes
        {"Z0x+8454yr2c7JwSWCOmOQ==", "short", CipherResult::Failure::InvalidKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CipherResult result = VelmoraAES::AesDecrypt(c.text, c.key);
        ASSERT_TRUE(result.failed());
        EXPECT_EQ(result.failure, c.failure) << result.error;
        EXPECT_FALSE(result.error.empty());
    }
    // 17 bytes match none of the AES key sizes of 16, 24 and 32.
    EXPECT_TRUE(VelmoraAES::AesEncrypt("hello", "seventeen-bytes!!").failed());
}

// An ok result means that the input was well formed, not that the key was right. Callers have to
// judge the decrypted text themselves.
TEST(VelmoraAES, WrongKeyGivesTextThatIsNotTheRecord) {
    CipherResult result = VelmoraAES::AesDecrypt("Z0x+8454yr2c7JwSWCOmOQ==", "fedcba9876543210");
    ASSERT_TRUE(result.ok());
    EXPECT_NE(VelmoraAES::RemoveControlCharacters(result.text), "hello");
}

TEST(VelmoraAES, DeviceKeyDerivation) {
    // md5("device-0001") = 5932e079..., base64("1000") = MTAwMA==
    EXPECT_EQ(VelmoraAES::Md5Sum("device-0001"), "5932e079f3593f6d5039b95ed5524a41");
    EXPECT_EQ(VelmoraAES::lastlettersR("device-0001"), "1000");
    EXPECT_EQ(VelmoraAES::Base64Encode("1000"), "MTAwMA==");
    CipherResult key = VelmoraAES::GenerateKey("device-0001");
    ASSERT_TRUE(key.ok());
    // Three parts make 16 characters: the last four of the identifier reversed (1000), the first
    // eight of its MD5 (5932e079) and the first four of the Base64 text (MTAw).
    EXPECT_EQ(key.text, "10005932e079MTAw");

    // openssl enc -aes-128-ecb -K hex("10005932e079MTAw")
    CipherResult body = VelmoraAES::AesEncrypt(R"({"device_name":"Pixel 7"})", key.text);
    ASSERT_TRUE(body.ok());
    EXPECT_EQ(body.text, "edcJMZ/C6sEKnf77hAswC1edTEtxC9jxd6vt54mDeSo=");

    // The derivation needs at least four characters; "abcd" is the shortest identifier accepted
    // here.
    EXPECT_TRUE(VelmoraAES::GenerateKey("abc").failed());
    EXPECT_TRUE(VelmoraAES::GenerateKey("").failed());
    ASSERT_TRUE(VelmoraAES::GenerateKey("abcd").ok());
    EXPECT_EQ(VelmoraAES::GenerateKey("abcd").text.substr(0, 4), "dcba");
}

TEST(VelmoraAES, NonAsciiIdentifierGivesAKeyThatMayNotBeAnAesKey) {
    // "9bña" is five UTF-8 bytes, so the key has 17 bytes and every operation fails cleanly.
    EXPECT_EQ(VelmoraAES::lastlettersR("añb9"), "9bña");
    CipherResult key = VelmoraAES::GenerateKey("añb9");
    // GenerateKey does not check the key's length; the error appears when the key is used.
    ASSERT_TRUE(key.ok());
    EXPECT_EQ(key.text, "9bñafd44b0ebOWLD");
    EXPECT_TRUE(VelmoraAES::AesEncrypt("x", key.text).failed());
    EXPECT_TRUE(VelmoraAES::AesDecrypt("Z0x+8454yr2c7JwSWCOmOQ==", key.text).failed());
}

TEST(VelmoraAES, ControlCharactersAndInvalidUtf8) {
    // U+0085 is a control character and goes, while U+00A0 is a no-break space and stays. The
    // literals are split because a hex escape would otherwise swallow the letter after it, as in
    // \x01b.
    EXPECT_EQ(VelmoraAES::RemoveControlCharacters("a\x01" "b\x7f" "c\xc2\x85" "d\xc2\xa0" "e\t"),
              "abcd\xc2\xa0" "e");
    // Decrypted bytes that are not UTF-8 come back as U+FFFD: encrypt raw 0xFF and read it back.
    CipherResult encrypted = VelmoraAES::AesEncrypt("\xff" "ok", kKey128);
    ASSERT_TRUE(encrypted.ok());
    CipherResult decrypted = VelmoraAES::AesDecrypt(encrypted.text, kKey128);
    ASSERT_TRUE(decrypted.ok());
    // The byte 0xFF cannot occur in UTF-8 and is replaced by the three bytes of U+FFFD, so
    // arbitrary binary data does not survive the round trip.
    EXPECT_EQ(VelmoraAES::RemoveControlCharacters(decrypted.text), "\xef\xbf\xbd" "ok");
}
