#include "bot/lesson.h"

namespace puffmere::bot {

std::optional<Lesson> currentLesson() { return std::nullopt; }  // PENDING(tutorials)

}  // namespace puffmere::bot
