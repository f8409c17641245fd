/*
 * Writes one sparse-solver fault to the caller's report through a fixed format.
 */
#include "integrator/sparse_storage.h"

#include "common/field_format.h"

namespace {

// Nothing separates I6 from the last A, so text brings its own leading blank.
constexpr Format kSparseError(R"(1X, A, I6, A)");

}  // namespace

void SparseError(TextOut& report, std::string_view word, std::int32_t number,
                 std::string_view text) {
  Write(report, kSparseError, {word, number, text});
}
