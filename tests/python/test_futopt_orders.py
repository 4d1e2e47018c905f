"""Futures/options orders and order queries end to end against the fake broker: the
request frames byte for byte (futures, options, spreads, night session, changes,
queries), the checks made before anything is sent, the replies turned into
FutOptOrderResult / FutOptFilledData, failures of the server, symbol conversion, and the
pushed order, change and fill reports reaching their callbacks."""
import base64
import datetime
import gc
import threading

import pytest

import _zelto_kiv as z
from conftest import run_python
from fake_broker import Reply, frames
from frames_helpers import (Session, call_and_frame, check_refusals, check_refused_after_logout,
                            compact, futopt_common, last_frame, logged_in, logged_in_script,
                            request_frame, signed)

PASSWORD = "Futopt-pw-2207"
ORDER = "SetXBFTXOrd"
QUERY = "GetXBFTXOrd"
FILLS = "GetXBFTXFIL"
# The year order symbols are written and read against: the exchange's (UTC+8), which
# runs ahead of the machine's on the last hours of December.
YEAR = (datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(hours=8)).year
Y = str(YEAR % 10)
# The year convert_symbol checks expiry months against: the date at UTC+8, a year
# ahead of the local date on the last evening of a year.
TY = datetime.datetime.now(datetime.timezone(datetime.timedelta(hours=8))).year
TD = str(TY % 10)
NOT_MODIFIABLE = "此單無法進行刪改，請使用委託查詢此單狀態"

# Product lists beside the default scenario's: an options product with strike scale 1,
# one with strike scale 0, and one whose strike scale table entry is missing.
EXTRA_OPTIONS = [{"txsy": "TEO", "symb": "TEO", "sptp": 1, "orsy": "", "type": 2},
                 {"txsy": "ZRO", "symb": "ZRO", "sptp": 0, "orsy": "", "type": 2},
                 {"txsy": "", "symb": "FIXO", "sptp": 1, "orsy": "X", "type": 2}]


@pytest.fixture
def session(fake_broker, cert_fixtures):
    fx = cert_fixtures["legacy"]
    for market in ("2", "32"):
        fake_broker.scenario.products[market] = (fake_broker.scenario.products[market]
                                                 + EXTRA_OPTIONS)
    yield from logged_in(fake_broker, fx, PASSWORD,
                         lambda sdk, accounts: Session(sdk, fake_broker, fx, accounts))


def futopt_order(symbol=f"TXFD{Y}", lot=1, price="17500", market=z.FutOptMarketType.Future,
                 price_type=z.FutOptPriceType.Limit, side=z.BSAction.Buy, symbol2=None,
                 side2=None, tif=z.TimeInForce.ROD, kind=z.FutOptOrderType.Auto, user_def=None):
    return z.FutOptOrder(market, price_type, tif, kind, side, symbol, buy_sell2=side2,
                         symbol2=symbol2, lot=lot, price=price, user_def=user_def)


def taipei_today(hours=0):
    now = datetime.datetime.utcnow() + datetime.timedelta(hours=8 + hours)
    return now.strftime("%Y%m%d")


# ---- expected frames, from the protocol's rules ------------------------------------------

def expected_frame(frame, oprn, payload):
    return request_frame("ICPXBF", frame, oprn, payload)


# ---- order frames ------------------------------------------------------------------------

FUTURE = {"_oxtp": "0", "lino": "1", "losh": "1", "symb": "FITX", "mark": "TAIMEX",
          "exdt": f"{YEAR}04", "txpt": "0", "txpr": "17500", "txsh": 1, "txcn": "0",
          "txtr": "2"}

PLACE_CASES = {
    "future": ({}, {}),
    "future unblocked": ({"unblock": True}, {"_asyn": 2}),
    "night future, market IOC": (
        dict(market=z.FutOptMarketType.FutureNight, price=None,
             price_type=z.FutOptPriceType.Market, tif=z.TimeInForce.IOC, side=z.BSAction.Sell,
             kind=z.FutOptOrderType.New, user_def="n1"),
        dict(lino="31", txpr=None, txpt="10", txcn="20", losh="2", txtr="0", clor="n1")),
    "future spread": (
        dict(symbol2=f"MXFE{Y}", side2=z.BSAction.Sell, lot=2),
        dict(txsh=2, sesy="FIMTX", seed=f"{YEAR}05", sels="2")),
    "option call": (
        dict(symbol=f"TXO18000E{Y}", market=z.FutOptMarketType.Option, price="52"),
        dict(lino="2", symb="TXO", exdt=f"{YEAR}05", txpr="52", capu="1", stpr="18000")),
    "option scale 1, night put": (
        dict(symbol=f"TEO18000Q{Y}", market=z.FutOptMarketType.OptionNight, price="52.5"),
        dict(lino="32", symb="TEO", exdt=f"{YEAR}05", txpr="52.5", capu="2", stpr="180000")),
    "option spread": (
        dict(symbol=f"TXO18000E{Y}", symbol2=f"TEO18100Q{Y}", side2=z.BSAction.Sell,
             market=z.FutOptMarketType.Option, price="3"),
        dict(lino="2", symb="TXO", exdt=f"{YEAR}05", txpr="3", capu="1", stpr="18000",
             sesy="TEO", seed=f"{YEAR}05", secp="2", sesp="181000", sels="2")),
    # A strike scale of 0 sends no strike at all, never "inf".
    "option scale 0": (
        dict(symbol=f"ZRO18000E{Y}", market=z.FutOptMarketType.Option, price="1"),
        dict(lino="2", symb="ZRO", exdt=f"{YEAR}05", txpr="1", capu="1")),
}


@pytest.mark.parametrize("case", list(PLACE_CASES))
def test_place_order_frame_byte_for_byte(session, case):
    kw, own = PLACE_CASES[case]
    kw = dict(kw)
    unblock = kw.pop("unblock", None)
    result = session.sdk.futopt.place_order(session.futopt, futopt_order(**kw), unblock)
    assert result.is_success, result.message
    frame = last_frame(session.broker, ORDER)
    assert frame.raw == expected_frame(frame, ORDER,
                                       signed(futopt_common(**dict(FUTURE, **own)), session.fx))
    assert frame.signature.ok
    assert type(result.data).__name__ == "FutOptOrderResult"
    assert result.data.market_type == kw.get("market", z.FutOptMarketType.Future)


def test_changes_and_cancel_frames_byte_for_byte(session):
    futopt, acct = session.sdk.futopt, session.futopt
    placed = futopt.place_order(acct, futopt_order()).data
    ident = {"txse": placed.seq_no, "comm": placed.order_no, "date": placed.date, "symb": "FITX"}

    price = futopt.make_modify_price_obj(placed, "17600.5")
    assert futopt.modify_price(acct, price).is_success
    frame = session.broker.frames(ORDER)[-1]
    want = futopt_common(_oxtp="15", asty="1", ttra="17600.5", ttpt="0", **ident)
    assert frame.raw == expected_frame(frame, ORDER, signed(want, session.fx))

    ranged = futopt.make_modify_price_obj(placed, price_type=z.FutOptPriceType.RangeMarket)
    assert futopt.modify_price(acct, ranged, True).is_success
    frame = session.broker.frames(ORDER)[-1]
    want = futopt_common(_oxtp="15", _asyn=2, asty="1", ttpt="15", **ident)
    assert frame.raw == expected_frame(frame, ORDER, signed(want, session.fx))

    lot = futopt.make_modify_lot_obj(placed, 3)
    assert futopt.modify_lot(acct, lot).is_success
    frame = session.broker.frames(ORDER)[-1]
    want = futopt_common(_oxtp="20", asty="1", ttva=3, **ident)
    assert frame.raw == expected_frame(frame, ORDER, signed(want, session.fx))

    assert futopt.cancel_order(acct, placed).is_success
    frame = session.broker.frames(ORDER)[-1]
    want = futopt_common(_oxtp="30", **ident)
    assert frame.raw == expected_frame(frame, ORDER, signed(want, session.fx))
    assert all(f.signature.ok for f in session.broker.frames(ORDER))

    # A lot of 0 goes to the server; a negative lot is built but its change refused.
    assert futopt.modify_lot(acct, futopt.make_modify_lot_obj(placed, 0)).is_success
    assert session.broker.frames(ORDER)[-1].payload["ttva"] == 0
    sent = len(session.broker.frames(ORDER))
    refused = futopt.modify_lot(acct, futopt.make_modify_lot_obj(placed, -2))
    assert (refused.is_success, refused.message, refused.data) == (
        False, "Quantity must >= 1, input is -2", None)
    assert len(session.broker.frames(ORDER)) == sent
    placed.order_no = None
    assert futopt.cancel_order(acct, placed).is_success
    assert session.broker.frames(ORDER)[-1].payload["comm"] == ""


def test_unblock_none_false_and_absent_send_the_same_request(session):
    futopt = session.sdk.futopt
    for call in (lambda: futopt.place_order(session.futopt, futopt_order()),
                 lambda: futopt.place_order(session.futopt, futopt_order(), None),
                 lambda: futopt.place_order(session.futopt, futopt_order(), unblock=False)):
        assert call().is_success
    payloads = [f.payload for f in session.broker.frames(ORDER)]
    assert len(payloads) == 3 and all("_asyn" not in p for p in payloads)


# ---- query frames ------------------------------------------------------------------------

def test_query_frames_byte_for_byte(session):
    futopt, acct = session.sdk.futopt, session.futopt
    all_markets = [1, 2, 31, 32]
    cases = [
        (lambda: futopt.get_order_results(acct), QUERY,
         futopt_common(date=taipei_today(), lino=all_markets, _zero=0)),
        (lambda: futopt.get_order_results(acct, None), QUERY,
         futopt_common(date=taipei_today(), lino=all_markets, _zero=0)),
        (lambda: futopt.get_order_results(acct, z.FutOptMarketType.Option), QUERY,
         futopt_common(date=taipei_today(), lino="2", _zero=0)),
        (lambda: futopt.get_order_results_detail(acct), QUERY,
         futopt_common(date=taipei_today(), _verb="1", lino=all_markets, _zero=0)),
        (lambda: futopt.order_history(acct, "2024/01/05", "20240204"), QUERY,
         futopt_common(date="20240105", date1="20240204", _verb="1", lino=all_markets,
                       _zero=0)),
        (lambda: futopt.order_history(acct, "20240210", "20240201",
                                      z.FutOptMarketType.OptionNight), QUERY,
         futopt_common(date="20240210", date1="20240201", _verb="1", lino="32", _zero=0)),
        (lambda: futopt.filled_history(acct, z.FutOptMarketType.Future, "20240105"), FILLS,
         futopt_common(lino="1", date="20240105", _zero=0)),
        (lambda: futopt.filled_history(acct, z.FutOptMarketType.FutureNight, "2024/01/05",
                                       "20240204"), FILLS,
         futopt_common(lino="31", date="20240105", date1="20240204", _zero=0)),
    ]
    for call, oprn, payload in cases:
        result, frame = call_and_frame(session.broker, oprn, call)
        assert result.data == []
        assert frame.raw == expected_frame(frame, oprn, payload)
        assert frame.signature is None  # queries are not signed


def test_night_market_results_before_five_ask_for_the_previous_day(session):
    # The night rule depends on the hour in UTC+8: the date sent is today's, or the
    # previous day's before 05:00.
    session.sdk.futopt.get_order_results(session.futopt, z.FutOptMarketType.FutureNight)
    sent = session.broker.frames(QUERY)[-1].payload["date"]
    assert sent == taipei_today(-5)


# ---- checks before sending ---------------------------------------------------------------

def test_checks_arrive_as_failed_results_and_nothing_is_sent(session):
    futopt, acct = session.sdk.futopt, session.futopt
    placed = futopt.place_order(acct, futopt_order()).data
    session.broker.clear_frames()
    bare = futopt.make_modify_price_obj(placed)
    market_with_price = futopt.make_modify_price_obj(placed, "1", z.FutOptPriceType.Market)
    infinite = futopt.make_modify_price_obj(placed, "inf")
    cases = [
        (lambda: futopt.place_order(acct, futopt_order(lot=0)), "Quantity must >= 1, input is 0"),
        (lambda: futopt.place_order(acct, futopt_order(price=None)), "Must Provide Price"),
        (lambda: futopt.place_order(acct, futopt_order(price_type=z.FutOptPriceType.Market)),
         "Price should be empty"),
        (lambda: futopt.place_order(acct, futopt_order(symbol="T")),
         "Symbol length is not long enough"),
        # Prices that are not finite numbers are refused, for orders and changes alike.
        (lambda: futopt.place_order(acct, futopt_order(price="inf")),
         "Price should be numbers with up to 2 decimal places, input is inf"),
        (lambda: futopt.place_order(acct, futopt_order(price="nan")),
         "Price should be numbers with up to 2 decimal places, input is nan"),
        (lambda: futopt.modify_price(acct, infinite),
         "Price should be numbers with up to 2 decimal places, input is inf"),
        (lambda: futopt.modify_price(acct, bare), "Not enough parameter to modify price"),
        (lambda: futopt.modify_price(acct, market_with_price), "Price should be empty"),
        # Symbols missing from the product tables.
        (lambda: futopt.place_order(acct, futopt_order(symbol=f"ZZFD{Y}")), "Symbol Name error"),
        (lambda: futopt.place_order(acct, futopt_order(symbol2=f"ZZFD{Y}",
                                                       side2=z.BSAction.Sell)),
         "Symbol Name error"),
        (lambda: futopt.place_order(acct, futopt_order(symbol=f"FIXO18000E{Y}",
                                                       market=z.FutOptMarketType.Option)),
         "Symbol Name error"),
        # A cut that would split a character is a symbol error, not a crash.
        (lambda: futopt.place_order(acct, futopt_order(symbol=f"X臺8000A{Y}",
                                                       market=z.FutOptMarketType.Option)),
         "Symbol Name error"),
        (lambda: futopt.place_order(acct, futopt_order(symbol=f"臺指18000E{Y}"[:-1] + "期",
                                                       market=z.FutOptMarketType.Option)),
         "Symbol Name error"),
        (lambda: futopt.order_history(acct, "20240105", "20240205"),
         "Maximum query period is 30 days. Please adjust the parameters."),
        (lambda: futopt.order_history(acct, "20240105", ""), "日期格式錯誤"),
        (lambda: futopt.order_history(acct, "2024-01-05", "20240106"), "日期格式錯誤"),
        (lambda: futopt.filled_history(acct, z.FutOptMarketType.Future, "20240105",
                                       "20240301"),
         "Maximum query period is 30 days. Please adjust the parameters."),
        # The account type is checked before anything else.
        (lambda: futopt.place_order(session.stock, futopt_order(lot=0)), "帳號類別錯誤"),
        (lambda: futopt.cancel_order(session.stock, placed), "帳號類別錯誤"),
        (lambda: futopt.modify_lot(session.stock, futopt.make_modify_lot_obj(placed, 1)),
         "帳號類別錯誤"),
        (lambda: futopt.order_history(session.stock, "bad", "bad"), "帳號類別錯誤"),
        (lambda: futopt.get_order_results(session.stock), "帳號類別錯誤"),
        (lambda: futopt.filled_history(session.stock, z.FutOptMarketType.Future, "bad"),
         "帳號類別錯誤"),
    ]
    check_refusals(session.broker, cases)
    # Thirty days pass, and so does an end before the start.
    assert futopt.order_history(acct, "20240105", "2024/02/04").is_success
    assert futopt.filled_history(acct, z.FutOptMarketType.Option, "20240204",
                                 "20240105").is_success


def test_not_logged_in_then_account_type_first(session):
    futopt = session.sdk.futopt
    placed = futopt.place_order(session.futopt, futopt_order()).data
    calls = [
        lambda a: futopt.place_order(a, futopt_order()),
        lambda a: futopt.cancel_order(a, placed),
        lambda a: futopt.modify_price(a, futopt.make_modify_price_obj(placed, "1")),
        lambda a: futopt.modify_lot(a, futopt.make_modify_lot_obj(placed, 1)),
        lambda a: futopt.get_order_results(a),
        lambda a: futopt.get_order_results_detail(a),
        lambda a: futopt.order_history(a, "bad", "bad"),
        lambda a: futopt.filled_history(a, z.FutOptMarketType.Future, "bad"),
    ]
    check_refused_after_logout(session, calls, session.futopt, session.stock)


def test_user_def_over_ten_bytes_is_cut_and_reported(session):
    # The login's own events may still be on their way: only "400" counts here.
    warnings, seen = [], threading.Event()
    session.sdk.set_on_event(lambda code, text: code == "400" and (warnings.append(text),
                                                                   seen.set()))
    result = session.sdk.futopt.place_order(session.futopt, futopt_order(user_def="12345678901"))
    assert result.is_success
    assert session.broker.frames(ORDER)[-1].payload["clor"] == "1234567890"
    assert seen.wait(5)
    assert len(warnings) == 1 and "12345678901" in warnings[0]


# ---- arguments and builders --------------------------------------------------------------

def test_method_signatures_and_argument_errors(session):
    futopt = session.sdk.futopt
    Futopt = type(futopt)
    signatures = {
        "place_order": "($self, account, py_order, unblock=None)",
        "cancel_order": "($self, account, order_res, unblock=None)",
        "make_modify_price_obj": "($self, order, price=None, price_type=None)",
        "make_modify_lot_obj": "($self, order, lot)",
        "modify_price": "($self, account, order_res, unblock=None)",
        "modify_lot": "($self, account, order_res, unblock=None)",
        "get_order_results": "($self, account, market_type=None)",
        "get_order_results_detail": "($self, account, market_type=None)",
        "order_history": "($self, account, start_date, end_date, market_type=None)",
        "filled_history": "($self, account, market_type, start_date, end_date=None)",
        "convert_symbol": "($self, stock_symbol, expiry_date, strike_price=None, call_put=None)",
    }
    for name, signature in signatures.items():
        assert getattr(Futopt, name).__text_signature__ == signature, name
    assert Futopt.get_order_results.__doc__.splitlines()[0] == \
        "Get today's all orders; active, canceled, or filled."
    assert Futopt.modify_lot.__doc__.splitlines()[0] == "Modify order lot"
    assert "(If using unblock mode, the order result may not contain whole information.)" \
        in Futopt.place_order.__doc__
    assert "Order Symbol in string" in Futopt.convert_symbol.__doc__

    placed = futopt.place_order(session.futopt, futopt_order()).data
    stock_order = z.Order(z.BSAction.Buy, "2330", 1000, z.MarketType.Common, z.PriceType.Limit,
                          z.TimeInForce.ROD, z.OrderType.Stock, price="580")
    session.broker.clear_frames()
    with pytest.raises(TypeError, match="^argument 'py_order': .*FutOptOrder"):
        futopt.place_order(session.futopt, stock_order)
    with pytest.raises(TypeError, match="^argument 'unblock': "):
        futopt.place_order(session.futopt, futopt_order(), 1)
    with pytest.raises(TypeError, match="^argument 'order_res': "):
        futopt.modify_price(session.futopt, placed)
    with pytest.raises(TypeError, match="^argument 'order_res': "):
        futopt.modify_lot(session.futopt, futopt.make_modify_price_obj(placed, "1"))
    with pytest.raises(TypeError, match="^argument 'market_type': "):
        futopt.get_order_results(session.futopt, 1)
    with pytest.raises(TypeError, match="missing 1 required positional argument: 'end_date'"):
        futopt.order_history(session.futopt, "20240101")
    with pytest.raises(TypeError, match="missing 1 required positional argument: "
                                        "'start_date'"):
        futopt.filled_history(session.futopt, z.FutOptMarketType.Future)
    with pytest.raises(TypeError, match="^argument 'lot': "):
        futopt.make_modify_lot_obj(placed, 1.0)
    with pytest.raises(OverflowError):
        futopt.make_modify_lot_obj(placed, 2 ** 63)
    with pytest.raises(TypeError, match="^argument 'strike_price': "):
        futopt.convert_symbol("TXO", f"{YEAR}05", "20000", z.CallPut.Call)
    assert session.broker.frames() == []


def test_change_builders_and_setters(session):
    futopt = session.sdk.futopt
    placed = futopt.place_order(session.futopt, futopt_order()).data
    price = futopt.make_modify_price_obj(placed, "18000")
    assert (price.txse, price.order_no, price.date, price.asty, price.market_type,
            price.price_type, price.stock_no, price.new_price, price.new_price_type) == (
        placed.seq_no, placed.order_no, placed.date, "1", z.FutOptMarketType.Future,
        z.FutOptPriceType.Limit, "FITX", "18000", z.FutOptPriceType.Limit)
    only_type = futopt.make_modify_price_obj(placed, price_type=z.FutOptPriceType.RangeMarket)
    assert (only_type.new_price, only_type.new_price_type) == (None,
                                                               z.FutOptPriceType.RangeMarket)
    assert futopt.make_modify_price_obj(placed, "abc").new_price == "abc"  # checked when sent
    lot = futopt.make_modify_lot_obj(placed, -3)
    assert (lot.txse, lot.order_no, lot.date, lot.asty, lot.market_type, lot.symbol,
            lot.new_quantity) == (placed.seq_no, placed.order_no, placed.date, "1",
                                  z.FutOptMarketType.Future, "FITX", -3)
    assert [n for n in type(lot).__dict__ if not n.startswith("_")] == [
        "txse", "order_no", "date", "asty", "market_type", "symbol", "new_quantity"]
    assert type(lot).new_quantity.__doc__ == "異動後有效總量"
    assert type(price).stock_no.__doc__ == "商品代碼"

    price.new_price = "18100"
    price.new_price_type = None
    assert futopt.modify_price(session.futopt, price).is_success
    sent = session.broker.frames(ORDER)[-1].payload
    assert sent["ttra"] == "18100" and "ttpt" not in sent
    with pytest.raises(AttributeError, match="^can't delete attribute$"):
        del lot.new_quantity

    placed.symbol = None
    for build in (lambda: futopt.make_modify_price_obj(placed, "1"),
                  lambda: futopt.make_modify_lot_obj(placed, 1)):
        with pytest.raises(ValueError, match=f"^{NOT_MODIFIABLE}$"):
            build()
    assert futopt.cancel_order(session.futopt, placed).message == NOT_MODIFIABLE
    placed.symbol, placed.price_type = "FITX", None
    with pytest.raises(ValueError, match=f"^{NOT_MODIFIABLE}$"):
        futopt.make_modify_price_obj(placed)
    assert futopt.make_modify_lot_obj(placed, 1).symbol == "FITX"


# ---- replies into records ----------------------------------------------------------------

ORDER_KEYS = ["_oxtp", "domn", "date", "lino", "sess", "txse", "comp", "sett", "comm", "asty",
              "mark", "symb", "txun", "curr", "exdt", "stpr", "capu", "losh", "sesy", "seed",
              "sesp", "secp", "sels", "txpt", "txpr", "txvp", "txsh", "txvs", "txcn", "txtr",
              "txst", "ttst", "txex", "txem", "txtm", "ttov", "ttor", "ttpt", "clor", "tttm",
              "ttec", "txec", "ttck", "XBFTXSTTS"]
ORDER_RECORD = {
    "_oxtp": 15, "domn": 2, "date": "2023/10/16", "lino": 32, "sess": 0,
    "txse": "00000000001", "comp": 8880, "sett": "8801234", "comm": "C0001", "asty": 2,
    "mark": "TAIMEX", "symb": "TXO", "txun": 1, "curr": "TWD", "exdt": 202311, "stpr": 175000,
    "capu": 2, "losh": 1, "sesy": "TXO", "seed": 202312, "sesp": 176000, "secp": 1, "sels": 2,
    "txpt": 0, "txpr": 52.5, "txvp": 53.0, "txsh": 5_000_000_000, "txvs": 3_000_000_000,
    "txcn": 20, "txtr": 4, "txst": 0, "ttst": 24, "txex": 2_500_000_000, "txem": 12.5,
    "txtm": "101500123", "ttov": 4, "ttor": 52.0, "ttpt": 15, "clor": "備註", "tttm": None,
    "ttec": "B", "txec": "A", "ttck": None,
    "XBFTXSTTS": {"XBFTXSTTS": [
        {"tttp": 50, "tttm": "101500", "ttov": 4, "ttva": 3, "ttor": 1000.0, "ttra": 900.0,
         "ttck": "9090", "ttst": 10, "ttec": "E"}]},
}
EXPECTED_ORDER = {
    "function_type": 15, "date": "2023/10/16", "seq_no": "00000000001", "branch_no": "8880",
    "account": "8801234", "order_no": "C0001", "asset_type": 2, "market": "TAIMEX",
    "market_type": z.FutOptMarketType.OptionNight, "symbol": "TXO", "unit": 1,
    "currency": "TWD", "expiry_date": "202311", "strike_price": 17500.0,
    "call_put": z.CallPut.Put, "buy_sell": z.BSAction.Buy, "symbol_leg2": "TXO",
    "expiry_date_leg2": "202312", "strike_price_leg2": 17600.0, "call_put_leg2": z.CallPut.Call,
    "buy_sell_leg2": z.BSAction.Sell, "price_type": z.FutOptPriceType.Limit, "price": 52.5,
    "after_price": 53.0, "lot": 5_000_000_000, "after_lot": 3_000_000_000,
    "time_in_force": z.TimeInForce.IOC, "order_type": z.FutOptOrderType.FdayTrade,
    "status": 4, "is_pre_order": True, "after_price_type": z.FutOptPriceType.RangeMarket,
    "filled_lot": 2_500_000_000, "filled_money": 12.5, "before_lot": 4, "before_price": 52.0,
    "user_def": "備註", "last_time": "101500123", "error_message": "A",
}
FILL_KEYS = ["date", "comp", "sett", "comm", "symb", "losh", "txtr", "txse", "clor", "fxse",
             "agpr", "agsh", "fxpr", "fxtm", "exdt", "stpr", "capu", "sesy", "seed", "sesp",
             "secp", "sels"]
FILL_RECORD = {"date": "20231016", "comp": 8880, "sett": "8801234", "comm": "C0001",
               "symb": "TXO", "losh": 2, "txtr": 1, "txse": "00001", "clor": None,
               "fxse": "F0001", "agpr": 52, "agsh": 3_000_000_000, "fxpr": 52.5,
               "fxtm": "101500123", "exdt": 202311, "stpr": 175000, "capu": 1, "sesy": None,
               "seed": None, "sesp": None, "secp": None, "sels": None}
EXPECTED_FILL = {"date": "20231016", "branch_no": "8880", "account": "8801234",
                 "order_no": "C0001", "symbol": "TXO", "buy_sell": z.BSAction.Sell,
                 "order_type": z.FutOptOrderType.Close, "seq_no": "00001", "user_def": None,
                 "filled_no": "F0001", "filled_avg_price": 52.0, "filled_lot": 3_000_000_000,
                 "filled_price": 52.5, "filled_time": "101500123", "expiry_date": "202311",
                 "strike_price": 17500.0, "call_put": z.CallPut.Call, "symbol_leg2": None,
                 "expiry_date_leg2": None, "strike_price_leg2": None, "call_put_leg2": None,
                 "buy_sell_leg2": None}


def attributes(record, names):
    return {n: getattr(record, n) for n in names}


def check_order(record):
    assert attributes(record, EXPECTED_ORDER) == EXPECTED_ORDER
    (detail,) = record.details
    assert (detail.function_type, detail.modified_time, detail.before_lot, detail.after_lot,
            detail.before_price, detail.after_price, detail.filled_money, detail.error_message,
            detail.status, detail.err_msg) == (
        50, "101500", 4, 3, 250.0, 300.0, 900.0, "交易所穩定價格機制啟動，剩餘口數已取消", 10, "E")


def test_replies_in_object_and_array_form_become_records(session):
    futopt, acct = session.sdk.futopt, session.futopt
    as_array = [ORDER_RECORD[k] for k in ORDER_KEYS]
    as_array[-1] = [[list(ORDER_RECORD["XBFTXSTTS"]["XBFTXSTTS"][0].values())]]
    for record in (ORDER_RECORD, as_array):
        session.broker.script(ORDER, Reply(body=frames.ok_body(ORDER, XBFTXORD=record)),
                              once=True)
        result = futopt.place_order(acct, futopt_order())
        assert result.is_success, result.message
        check_order(result.data)
        session.broker.script(QUERY, Reply(body=frames.ok_body(
            QUERY, XBFTXORDS={"XBFTXORDS": [record, record]})), once=True)
        result = futopt.get_order_results_detail(acct)
        assert result.is_success, result.message
        assert len(result.data) == 2
        for r in result.data:
            check_order(r)
    fill_array = [FILL_RECORD[k] for k in FILL_KEYS]
    for fill in (FILL_RECORD, fill_array, fill_array[:18]):
        session.broker.script(FILLS, Reply(body=frames.ok_body(
            FILLS, XBFTXFILS={"XBFTXFILS": [fill]})), once=True)
        result = futopt.filled_history(acct, z.FutOptMarketType.Option, "20231016")
        assert result.is_success, result.message
        (got,) = result.data
        assert type(got).__name__ == "FutOptFilledData"
        assert attributes(got, EXPECTED_FILL) == EXPECTED_FILL


def test_result_records_print_and_accept_assignments(session):
    session.broker.script(ORDER, Reply(body=frames.ok_body(ORDER, XBFTXORD=ORDER_RECORD)),
                          once=True)
    r = session.sdk.futopt.place_order(session.futopt, futopt_order()).data
    text = str(r)
    assert text.startswith("FutOptOrderResult {\n    function_type: 15,\n    date: \"2023/10/16\",")
    assert "\n    market_type: OptionNight,\n" in text and "\n    strike_price: 17500,\n" in text
    assert "\n    details: [\n        FutOptOrderDetail {\n            function_type: 50,\n" in text
    assert text.endswith("    error_message: \"A\",\n}") and repr(r) == text
    r.status = None
    r.market_type = z.FutOptMarketType.Future
    assert (r.status, r.market_type) == (None, z.FutOptMarketType.Future)
    with pytest.raises(TypeError, match="^argument 'date': "):
        r.date = None
    with pytest.raises(AttributeError, match="^can't delete attribute$"):
        del r.price
    r.details = []
    assert r.details == []


# ---- failures of the server --------------------------------------------------------------

def test_failing_status_gives_its_cause(session):
    futopt, acct = session.sdk.futopt, session.futopt
    calls = ((ORDER, lambda: futopt.place_order(acct, futopt_order())),
             (QUERY, lambda: futopt.get_order_results(acct)),
             (QUERY, lambda: futopt.order_history(acct, "20240101", "20240102")),
             (FILLS, lambda: futopt.filled_history(acct, z.FutOptMarketType.Future, "20240101")))
    for oprn, call in calls:
        session.broker.script(oprn, Reply(body=frames.failed_body(oprn, "委託價格超過漲跌幅")),
                              once=True)
        result = call()
        assert (result.is_success, result.message, result.data) == (False, "委託價格超過漲跌幅",
                                                                   None)


def test_replies_without_data_and_broken_replies(session):
    futopt, acct = session.sdk.futopt, session.futopt
    place = lambda: futopt.place_order(acct, futopt_order())  # noqa: E731
    results = lambda: futopt.get_order_results(acct)  # noqa: E731
    fills = lambda: futopt.filled_history(acct, z.FutOptMarketType.Future, "20240101")  # noqa
    for oprn, call, body in ((ORDER, place, frames.ok_body(ORDER)),
                             (QUERY, results, frames.ok_body(QUERY)),
                             (FILLS, fills, frames.ok_body(FILLS, XBFTXFILS=None))):
        session.broker.script(oprn, Reply(body=body), once=True)
        assert call().message == "查無資料"

    broken = dict(ORDER_RECORD)
    del broken["domn"]
    parse_error = "回傳格式解析失敗, 原因 missing field `domn` 請洽所屬營業員"
    session.broker.script(ORDER, Reply(body=frames.ok_body(ORDER, XBFTXORD=broken)), once=True)
    assert place().message == parse_error
    assert place().is_success
    session.broker.script(QUERY, Reply(body=frames.ok_body(
        QUERY, XBFTXORDS={"XBFTXORDS": [ORDER_RECORD, broken]})), once=True)
    assert results().message == parse_error
    assert results().is_success

    bad_fill = dict(FILL_RECORD, agsh="many")
    session.broker.script(FILLS, Reply(body=frames.ok_body(
        FILLS, XBFTXFILS={"XBFTXFILS": [FILL_RECORD, bad_fill]})), once=True)
    result = fills()
    assert not result.is_success and result.message.startswith("回傳格式解析失敗, 原因 ")
    # An envelope that is not one at all fails too, never "success, empty list".
    header = compact(frames.reply_header("${requestID}", FILLS))
    session.broker.script(FILLS, Reply(raw=header + '"text"'), once=True)
    result = fills()
    assert not result.is_success and result.message.startswith("回傳格式解析失敗, 原因 ")
    assert fills().is_success


# ---- symbol conversion -------------------------------------------------------------------

def test_convert_symbol_both_ways(session):
    futopt = session.sdk.futopt
    # Product symbols to order symbols (the fixed-clock cases are in the C++ tests).
    assert futopt.convert_symbol("FITX", f"{TY}06") == f"TXFF{TD}"
    assert futopt.convert_symbol("FIMTX", f"{TY + 1}12", strike_price=100.0) == \
        f"MXFL{(TY + 1) % 10}"
    assert futopt.convert_symbol("TEO", f"{TY}05", 20000, z.CallPut.Call) == f"TEO20000E{TD}"
    assert futopt.convert_symbol("TEO", f"{TY}05", 20000.0, z.CallPut.Put) == f"TEO20000Q{TD}"
    assert futopt.convert_symbol("TEO", f"{TY}03", 950.0, z.CallPut.Put) == f"TEO00950O{TD}"
    assert futopt.convert_symbol("TXO", f"{TY}03", 1750.0, z.CallPut.Call) == f"TXO17500C{TD}"
    assert futopt.convert_symbol("FIXO", f"{TY}01", 530.0, z.CallPut.Call) == f"XO00530A{TD}"
    for expiry, message in ((f"{TY}13", "expiry_date format error, should be YYYYMM"),
                            (f"{TY}-06", "expiry_date format error, should be YYYYMM"),
                            (f"{TY + 2}01", "expiry_date")):
        with pytest.raises(ValueError, match=f"^{message}$"):
            futopt.convert_symbol("FITX", expiry)
    with pytest.raises(ValueError, match="^Symbol Name error$"):
        futopt.convert_symbol("TXO", f"{TY}06", strike_price=100.0)

    # And back: an order placed with a converted symbol reaches the server under the
    # product symbol the account records carry, with the strike of the product's scale.
    order_symbol = futopt.convert_symbol("TEO", f"{TY}05", 18000.0, z.CallPut.Put)
    result = futopt.place_order(session.futopt, futopt_order(
        symbol=order_symbol, market=z.FutOptMarketType.Option, price="5"))
    assert result.is_success, result.message
    sent = session.broker.frames(ORDER)[-1].payload
    assert (sent["symb"], sent["exdt"], sent["stpr"], sent["capu"]) == (
        "TEO", f"{TY}05", "180000", "2")
    future = futopt.place_order(session.futopt,
                                futopt_order(symbol=futopt.convert_symbol("FITX", f"{TY}06")))
    assert future.data.symbol == "FITX"


def test_convert_symbol_before_login_is_a_symbol_error(fake_broker):
    sdk = z.CoreSDK(fake_broker.url)
    try:
        with pytest.raises(ValueError, match="^Symbol Name error$"):
            sdk.futopt.convert_symbol("FITX", f"{TY}06")
        with pytest.raises(ValueError, match="^expiry_date$"):
            sdk.futopt.convert_symbol("FITX", f"{TY + 2}06")
    finally:
        del sdk
        gc.collect()


# ---- pushed reports ----------------------------------------------------------------------

def test_order_change_and_fill_reports_reach_their_callbacks(session):
    got, all_three = [], threading.Event()

    def on(kind):
        def callback(text, record):
            got.append((kind, text, record))
            if len(got) >= 3:
                all_three.set()
        return callback

    session.sdk.set_on_futopt_order(on("order"))
    session.sdk.set_on_order_futopt_changed(on("changed"))
    session.sdk.set_on_futopt_filled(on("filled"))
    for slot in ("set_on_order", "set_on_order_changed", "set_on_filled"):
        getattr(session.sdk, slot)(on("stock " + slot))
    new_order = dict(ORDER_RECORD, _oxtp=0, txen="E01", txec="price limit")
    change = dict(ORDER_RECORD, ttck="9090")
    fill = dict(FILL_RECORD, domn=2)
    session.broker.push_order(new_order, account="8801234")
    session.broker.push_order(change, account="8801234")
    session.broker.push_fill(fill, account="8801234")
    assert all_three.wait(5), got
    (kind1, text1, r1), (kind2, text2, r2), (kind3, text3, r3) = got
    assert (kind1, text1, type(r1).__name__) == ("order", "[E01]price limit",
                                                 "FutOptOrderResult")
    assert r1.market_type == z.FutOptMarketType.OptionNight and r1.error_message == \
        "price limit"
    assert (kind2, text2) == ("changed", "交易所穩定價格機制啟動，剩餘口數已取消")
    assert r2.error_message == "交易所穩定價格機制啟動，剩餘口數已取消"
    assert (kind3, text3, type(r3).__name__) == ("filled", None, "FutOptFilledData")
    assert attributes(r3, EXPECTED_FILL) == EXPECTED_FILL


def test_placed_order_is_reported_and_filled(session):
    reports, filled = [], threading.Event()
    session.sdk.set_on_futopt_order(lambda text, r: reports.append((text, r.seq_no)))
    session.sdk.set_on_futopt_filled(lambda text, f: (reports.append((text, f.filled_no)),
                                                      filled.set()))
    placed = session.sdk.futopt.place_order(session.futopt, futopt_order()).data
    assert filled.wait(5), reports
    assert reports == [(None, placed.seq_no), (None, "F" + placed.seq_no)]
    listed = session.sdk.futopt.get_order_results(session.futopt).data
    assert [r.seq_no for r in listed] == [placed.seq_no]
    fills = session.sdk.futopt.filled_history(session.futopt, z.FutOptMarketType.Future,
                                              taipei_today()).data
    assert [f.filled_lot for f in fills] == [1]


def test_callbacks_run_while_a_query_waits(session):
    called = []
    session.sdk.set_on_futopt_order(lambda text, r: called.append((text, r.seq_no)))
    session.broker.script(QUERY, Reply(delay=1.5), once=True)
    pushed = dict(ORDER_RECORD, _oxtp=0, txse="00000000777")

    def push_while_waiting():
        session.broker.wait_frames(1, QUERY)
        session.broker.push_order(pushed, account="8801234")

    pusher = threading.Thread(target=push_while_waiting)
    pusher.start()
    result = session.sdk.futopt.get_order_results(session.futopt)
    pusher.join(10)
    assert result.is_success, result.message
    assert called == [(None, "00000000777")]


# ---- log lines ---------------------------------------------------------------------------

def read_log(tmp_path, name):
    day = datetime.date.today().strftime("%Y%m%d")
    return (tmp_path / "log" / f"{name}.log.{day}").read_text(encoding="utf-8").splitlines()


def test_log_lines_of_the_order_calls_and_queries(fake_broker, cert_fixtures, tmp_path):
    fx = cert_fixtures["legacy"]
    r = run_python(logged_in_script(fake_broker, fx, PASSWORD, f"""
        acct = futopt
        f = sdk.futopt
        o = z.FutOptOrder(z.FutOptMarketType.Future, z.FutOptPriceType.Limit, z.TimeInForce.ROD,
                          z.FutOptOrderType.Auto, z.BSAction.Buy, "TXFD{Y}", lot=1,
                          price="17500")
        assert f.place_order(stock, o).message == "帳號類別錯誤"
        placed = f.place_order(acct, o, True).data
        assert f.modify_price(acct, f.make_modify_price_obj(placed, "17600")).is_success
        assert f.modify_lot(acct, f.make_modify_lot_obj(placed, 2)).is_success
        assert f.cancel_order(stock, placed).message == "帳號類別錯誤"
        assert f.cancel_order(acct, placed).is_success
        assert f.get_order_results(acct).is_success
        assert f.get_order_results_detail(acct, z.FutOptMarketType.Option).is_success
        assert f.order_history(acct, "20240105", "20240106").is_success
        assert f.filled_history(acct, z.FutOptMarketType.Future, "20240105").is_success
        """), cwd=tmp_path, env={"SSL_CERT_FILE": str(fake_broker.ca_path)})
    assert r.returncode == 0, r.stderr
    client = read_log(tmp_path, "client")
    program = [base64.b64decode(line).decode("utf-8") for line in read_log(tmp_path, "program")]

    def lines(text, where=client):
        return [line for line in where if text in line]

    # Placing checks the account before its entry line; cancelling writes it first.
    (entry,) = lines("] [place_futopt_order] account=")
    assert 'account=Account { branch_no: "8880", account: "8801234", ' in entry
    assert ",order=FutOptOrder { " in entry and entry.endswith(", is_async=true")
    assert lines("] [modify_price] order=FutOptModifyPrice { ")[0].endswith(",is_async=false")
    assert lines("] [modify_lot] order=FutOptModifyLot { ")[0].endswith(", is_async=false")
    assert len(lines("] [cancel_order] order=FutOptOrderResult ")) == 2
    for prefix in ("place_futopt_order", "modify_futopt_price", "modify_futopt_lot",
                   "cancel_futopt_order"):
        assert len(lines(f" INFO] [{prefix}]: ")) == 1, (prefix, client)
    assert len(lines("] [get_order_results] account=Account { ")) == 2  # with order_history
    assert len(lines("] [get_order_results_detail] account=Account { ")) == 1
    assert len(lines("] [order_result]: ")) == 2
    assert len(lines("] [order_history]: ")) == 1
    assert len(lines("] [get filled]: ")) == 1
    assert lines("DEBUG sdk_core::zelto::zelto_sdk::futopt::futopt_result] [get_filled]",
                 program)
