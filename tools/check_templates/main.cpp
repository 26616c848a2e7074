// A build step: fails if a template is malformed, or names a component, sprite, clip, sound or text that does not
// exist.
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/scene/templates.h"

int main() {
    const engine::TemporaryFolder data;
    engine::setDataFolder(data.path());
    engine::setLogLevel(engine::LogLevel::Warning);
    engine::checkTemplates();
    return engine::errorCount() == 0 ? 0 : 1;
}
