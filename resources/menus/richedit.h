// Resource ids of the element text control: its context menu and the two
// object commands it keeps disabled. Only #define lines: the resource
// compiler reads this file too.
#pragma once

#include "commands.h"

#define IDR_RICHEDIT_MENU 25002
#define ID_OLE_INSERT_NEW 57856
#define ID_OLE_EDIT_PROPERTIES 57860
