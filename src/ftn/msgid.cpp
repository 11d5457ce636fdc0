/*
 * Builds a MSGID by hashing a seed text of date, time, tick and random number, then putting the
 * digits after the address.
 */
#include "ftn/msgid.h"

#include <random>

#include "ftn/crc32.h"
#include "platform/clock.h"
#include "shell/text_helpers.h"

namespace arbolet {

namespace {

std::minstd_rand& Generator() {
  // Seeded once, from the tick count at the first call; later calls continue the same sequence.
  static std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(platform::TickCount()));
  return generator;
}

}  // namespace

std::string NewMsgId(const FtnAddress& address) {
  const platform::LocalTime now = platform::Now();
  std::uniform_int_distribution<int> number(0, 9998);
  const std::string seed = platform::ShortDateText(now) + " " + platform::LongTimeText(now) + " " +
                           std::to_string(platform::TickCount()) + " " +
                           std::to_string(number(Generator()));
  return address.ToText() + " " + HexText(Crc32(seed), 8, HexLetters::kUpper);
}

}  // namespace arbolet
