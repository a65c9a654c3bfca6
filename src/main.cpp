#include "core/RegisterGame.h"
#include "platform/app/Application.h"

int main(int argc, char** argv) {
    br::AppHooks hooks;
    hooks.registerTypes = br::RegisterGameTypes;
    return br::RunApplication(argc, argv, hooks);
}
