// Exports of the engine library libpmsd600.so.
#pragma once
