/*
 * Sends one input through two round trips, first as a plain JSON document and then as decoded
 * tables for both auxiliary settings, and returns the first failure as text. A VTP_Error on the
 * first read means the input was refused and passes; the same error after acceptance is a failure.
 */
#include "tests/teach/fuzz/TeachFuzzCheck.h"

#include <string_view>

#include "teach/VerkaTeachFile.h"

namespace pendant {

namespace {

// Compares texts, not documents, because a NaN inside would make equal documents unequal.
std::string checkDocument(std::string_view text) {
    Json doc;
    try {
        doc = parseTeachJson(text);
    } catch (const VTP_Error&) {
        return {};
    }
    try {
        const std::string once = dumpTeachJson(doc);
        if (dumpTeachJson(parseTeachJson(once)) != once) {
            return "the document does not read back as written";
        }
    } catch (const VTP_Error& e) {
        return std::string("the document cannot be written back: ") + e.what();
    }
    return {};
}

std::string checkFrames(std::string_view text, bool useAux) {
    TeachFrames first;
    try {
        first = decodeTeachText(text, useAux);
    } catch (const VTP_Error&) {
        return {};
    }
    try {
        const std::string written = encodeTeachText(first);
        const TeachFrames again = decodeTeachText(written, useAux);
        // Old-layout values are written with fixed decimals and can come back rounded, so those
        // tables are skipped; the second write below must still match.
        if (!first.oldLayout && (again.teach != first.teach || again.frame != first.frame ||
                                 again.tool != first.tool)) {
            return "the tables do not read back equal";
        }
        if (again.versionText() != first.versionText() || again.oldLayout != first.oldLayout) {
            return "the version does not read back equal";
        }
        if (encodeTeachText(again) != written) {
            return "a second write differs from the first";
        }
    } catch (const VTP_Error& e) {
        return std::string("written output fails: ") + e.what();
    }
    return {};
}

}  // namespace

std::string checkTeachInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string failure = checkDocument(text);
    for (const bool useAux : {false, true}) {
        // Keeps the first failure; later checks would overwrite it.
        if (failure.empty()) {
            failure = checkFrames(text, useAux);
        }
    }
    return failure;
}

}  // namespace pendant
