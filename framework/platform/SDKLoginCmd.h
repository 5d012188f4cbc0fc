#pragma once
// Builders of the login commands the scripts send.
#include <string>

#include "framework/platform/SDKCommand.h"

namespace Marrowby {

struct SDKLoginCmd {
    // {"type": "Login", "accounttype": type}
    static SDKCommand login(const std::string& type) {
        SDKCommand cmd;
        cmd.Set("type", "Login");
        cmd.Set("accounttype", type);
        return cmd;
    }
    // {"type": "LoginOut", "changeaccount": "1" to switch accounts, "0" to just log out}
    static SDKCommand loginout(bool changeAccount) {
        SDKCommand cmd;
        cmd.Set("type", "LoginOut");
        cmd.Set("changeaccount", changeAccount ? "1" : "0");
        return cmd;
    }
};

}  // namespace Marrowby
