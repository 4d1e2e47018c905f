"""Every public method of CoreSDK and of its four sub-objects, called once against the
broker's default scenario: each succeeds, every list it returns holds at least one
record, and each record that names an account names the call's. The methods come from
the classes themselves, so a method without a line in the table below fails here. And
the command-line broker: its start line's market-data endpoint serves the token
exchange, and the reply examples of its --help script what they say."""
import datetime
import gc
import json
import os
import subprocess
import sys
import time

import pytest

import _zelto_kiv as z
from conftest import ROOT
from fake_broker.marketdata import FakeMarketData
from test_fake_broker import Cli

PASSWORD = "Every-call-pw-1"
# The contract month as the exchange counts it (UTC+8).
MONTH = time.strftime("%Y%m", time.gmtime(time.time() + 8 * 3600))
B, T, SS = z.BSAction, z.TimeInForce, z.StopSign
CP, CO, CM = z.ConditionPriceType, z.ConditionOrderType, z.ConditionMarketType
FCP, FCO, FCM = z.FutOptConditionPriceType, z.FutOptConditionOrderType, z.FutOptConditionMarketType


def day(offset=0):
    return (datetime.date.today() + datetime.timedelta(days=offset)).strftime("%Y%m%d")


class Calls:
    """The logged-in SDK, both accounts, and what earlier calls placed (made on first use
    by the calls that need it)."""

    def __init__(self, sdk, accounts):
        self.sdk = sdk
        self.stock = next(a for a in accounts if a.account_type == "stock")
        self.futopt = next(a for a in accounts if a.account_type == "futopt")
        self.future = sdk.futopt.convert_symbol("FITX", MONTH)
        self._made = {}

    def once(self, name, make):
        if name not in self._made:
            result = make()
            assert result.is_success, (name, result.message)
            self._made[name] = result.data
        return self._made[name]

    # ---- inputs ---------------------------------------------------------------------
    @staticmethod
    def stock_order(price="580"):
        return z.Order(B.Buy, "2330", 2000, z.MarketType.Common, z.PriceType.Limit, T.ROD,
                       z.OrderType.Stock, price=price)

    def futopt_order(self):
        return z.FutOptOrder(z.FutOptMarketType.Future, z.FutOptPriceType.Limit, T.ROD,
                             z.FutOptOrderType.Auto, B.Buy, self.future, lot=1, price="17500")

    def placed_stock(self, name="stock order"):
        return self.once(name, lambda: self.sdk.stock.place_order(self.stock, self.stock_order()))

    def placed_futopt(self, name="futopt order"):
        return self.once(name, lambda: self.sdk.futopt.place_order(self.futopt,
                                                                   self.futopt_order()))

    def stock_batch(self):
        return self.once("stock batch", lambda: self.sdk.stock.batch_place_order(
            self.stock, [self.stock_order(), self.stock_order("579")]))

    def futopt_batch(self):
        return self.once("futopt batch", lambda: self.sdk.futopt.batch_place_order(
            self.futopt, [self.futopt_order(), self.futopt_order()]))

    @staticmethod
    def condition(symbol="2330", value="600"):
        return z.Condition(z.TradingType.Reference, symbol, z.TriggerContent.MatchedPrice, value,
                           z.Operator.GreaterThanOrEqual)

    @staticmethod
    def condition_order():
        return z.ConditionOrder(B.Buy, "2330", CM.Common, CP.Limit, T.ROD, CO.Stock, 2000,
                                "590")

    def futopt_condition_order(self):
        return z.FutOptConditionOrder(B.Sell, self.future, FCM.Future, FCP.Limit, T.ROD,
                                      FCO.New, 1, "17600")

    def stock_condition(self):
        return self.once("stock condition", lambda: self.sdk.stock.single_condition(
            self.stock, day(), day(30), SS.Full, self.condition(), self.condition_order()))

    def futopt_condition(self):
        return self.once("futopt condition", lambda: self.sdk.futopt.single_condition(
            self.futopt, day(), day(30), SS.Full, self.condition(self.future, "17600"),
            self.futopt_condition_order()))

    def stock_day_trade(self):
        return self.once("stock day trade", lambda: self.sdk.stock.single_condition_day_trade(
            self.stock, SS.Full, "130000", self.condition(), self.condition_order(),
            z.ConditionDayTrade("131500", True, CP.Market)))

    def stock_split(self):
        return self.once("stock split", lambda: self.sdk.stock.time_slice_order(
            self.stock, day(), day(), SS.Full,
            z.SplitDescription(z.TimeSliceOrderType.Type1, 30, 1000, "090000"),
            self.condition_order()))

    def futopt_split(self):
        return self.once("futopt split", lambda: self.sdk.futopt.time_slice_order(
            self.futopt, day(), day(), SS.Full,
            z.SplitDescription(z.TimeSliceOrderType.Type1, 30, 1, "090000"),
            self.futopt_condition_order()))

    def batch_no(self, account, guid, market=()):
        api = self.sdk.stock if account is self.stock else self.sdk.futopt
        (detail,) = api.get_condition_order_by_id(account, guid, *market).data
        return detail.batch_no

    def stock_trail(self):
        return self.once("stock trail", lambda: self.sdk.stock.trail_profit(
            self.stock, day(), day(30), SS.Full,
            z.TrailOrder("2330", "580", z.Direction.Up, 5, B.Sell, 1000, CP.MatchedPrice, 0,
                         T.ROD, CO.Stock)))

    def futopt_trail(self):
        return self.once("futopt trail", lambda: self.sdk.futopt.trail_profit(
            self.futopt, day(), day(30), SS.Full,
            z.FutOptTrailOrder(self.future, "17500", z.Direction.Down, 5, B.Sell, 1,
                               FCP.MatchedPrice, 0, T.ROD, FCO.Close)))


# Each method's call, by class and method name: (call, the call's account or None).
def stock_calls(c):
    s, a = c.sdk.stock, c.stock
    tp = z.TPSLOrder("620", T.ROD, CP.Limit, CO.Stock, "620")
    return {
        "place_order": lambda: s.place_order(a, c.stock_order()),
        "get_order_results": lambda: s.get_order_results(a),
        "get_order_results_detail": lambda: s.get_order_results_detail(a),
        "cancel_order": lambda: s.cancel_order(a, c.placed_stock("to cancel")),
        "modify_price": lambda: s.modify_price(a, s.make_modify_price_obj(c.placed_stock(),
                                                                          "581")),
        "modify_quantity": lambda: s.modify_quantity(
            a, s.make_modify_quantity_obj(c.placed_stock(), 1000)),
        "order_history": lambda: s.order_history(a, day()),
        "filled_history": lambda: s.filled_history(a),
        "make_modify_price_obj": lambda: s.make_modify_price_obj(c.placed_stock(), "582"),
        "make_modify_quantity_obj": lambda: s.make_modify_quantity_obj(c.placed_stock(), 1000),
        "batch_place_order": lambda: s.batch_place_order(a, [c.stock_order()]),
        "batch_modify_quantity": lambda: s.batch_modify_quantity(
            a, [s.make_modify_quantity_obj(o, 1000) for o in c.stock_batch()]),
        "batch_modify_price": lambda: s.batch_modify_price(
            a, [s.make_modify_price_obj(o, "583") for o in c.stock_batch()]),
        "batch_cancel_order": lambda: s.batch_cancel_order(a, c.stock_batch()),
        "batch_order_lists": lambda: (c.stock_batch(), s.batch_order_lists(a))[1],
        "batch_order_detail": lambda: s.batch_order_detail(
            a, (c.stock_batch(), s.batch_order_lists(a).data[0])[1]),
        "margin_quota": lambda: s.margin_quota(a, "2330"),
        "daytrade_and_stock_info": lambda: s.daytrade_and_stock_info(a, "2330"),
        "single_condition": lambda: s.single_condition(a, day(), day(30), SS.Full,
                                                       c.condition(), c.condition_order()),
        "multi_condition": lambda: s.multi_condition(
            a, day(), day(30), SS.Full, [c.condition(), c.condition("2330", "620")],
            c.condition_order(), z.TPSLWrapper(SS.Full, tp=tp)),
        "time_slice_order": c.stock_split,
        "get_time_slice_order": lambda: s.get_time_slice_order(
            a, c.batch_no(a, c.stock_split().guid)),
        "get_condition_history": lambda: (c.stock_condition(),
                                          s.get_condition_history(a, day(-1), day(1)))[1],
        "get_condition_order": lambda: (c.stock_condition(), s.get_condition_order(a))[1],
        "cancel_condition_orders": lambda: s.cancel_condition_orders(
            a, c.once("condition to cancel", lambda: s.single_condition(
                a, day(), day(30), SS.Full, c.condition(), c.condition_order())).guid),
        "trail_profit": c.stock_trail,
        "get_trail_order": lambda: (c.stock_trail(), s.get_trail_order(a))[1],
        "get_trail_history": lambda: (c.stock_trail(),
                                      s.get_trail_history(a, day(-1), day(1)))[1],
        "get_condition_order_by_id": lambda: s.get_condition_order_by_id(
            a, c.stock_condition().guid),
        "get_condition_daytrade_by_id": lambda: s.get_condition_daytrade_by_id(
            a, c.stock_day_trade().guid),
        "single_condition_day_trade": c.stock_day_trade,
        "multi_condition_day_trade": lambda: s.multi_condition_day_trade(
            a, SS.Full, "130000", [c.condition()], c.condition_order(),
            z.ConditionDayTrade("131500", False, CP.Limit, "600"), fix_session=True),
        "single_condition_stop": lambda: s.single_condition_stop(
            a, day(), day(30), SS.Full, c.condition(), c.condition_order(),
            [c.condition("2330", "550")]),
        "multi_condition_stop": lambda: s.multi_condition_stop(
            a, day(), day(30), SS.Full, [c.condition()], c.condition_order(),
            [c.condition("2330", "550")], [c.condition("2330", "540")]),
    }, a


def futopt_calls(c):
    f, a = c.sdk.futopt, c.futopt
    return {
        "place_order": lambda: f.place_order(a, c.futopt_order()),
        "cancel_order": lambda: f.cancel_order(a, c.placed_futopt("futopt to cancel")),
        "make_modify_price_obj": lambda: f.make_modify_price_obj(c.placed_futopt(), "17510"),
        "make_modify_lot_obj": lambda: f.make_modify_lot_obj(c.placed_futopt(), 2),
        "modify_price": lambda: f.modify_price(a, f.make_modify_price_obj(c.placed_futopt(),
                                                                          "17520")),
        "modify_lot": lambda: f.modify_lot(a, f.make_modify_lot_obj(c.placed_futopt(), 1)),
        "get_order_results": lambda: (c.placed_futopt(), f.get_order_results(a))[1],
        "get_order_results_detail": lambda: (c.placed_futopt(),
                                             f.get_order_results_detail(a))[1],
        "order_history": lambda: (c.placed_futopt(), f.order_history(a, day(), day()))[1],
        "filled_history": lambda: (c.placed_futopt(),
                                   f.filled_history(a, z.FutOptMarketType.Future, day()))[1],
        "batch_place_order": lambda: f.batch_place_order(a, [c.futopt_order()]),
        "batch_modify_lot": lambda: f.batch_modify_lot(
            a, [f.make_modify_lot_obj(o, 2) for o in c.futopt_batch()]),
        "batch_modify_price": lambda: f.batch_modify_price(
            a, [f.make_modify_price_obj(o, "17530") for o in c.futopt_batch()]),
        "batch_cancel_order": lambda: f.batch_cancel_order(a, c.futopt_batch()),
        "batch_order_lists": lambda: (c.futopt_batch(), f.batch_order_lists(a))[1],
        "batch_order_detail": lambda: f.batch_order_detail(
            a, (c.futopt_batch(), f.batch_order_lists(a).data[0])[1]),
        "query_estimate_margin": lambda: f.query_estimate_margin(a, c.futopt_order()),
        "convert_symbol": lambda: f.convert_symbol("FITX", MONTH),
        "single_condition": c.futopt_condition,
        "multi_condition": lambda: f.multi_condition(
            a, day(), day(30), SS.Full, [c.condition(c.future, "17600")],
            c.futopt_condition_order()),
        "time_slice_order": c.futopt_split,
        "get_time_slice_order": lambda: f.get_time_slice_order(
            a, c.batch_no(a, c.futopt_split().guid, (FCM.Future,)), FCM.Future),
        "get_condition_history": lambda: (c.futopt_condition(),
                                          f.get_condition_history(a, day(-1), day(1)))[1],
        "get_condition_order": lambda: (c.futopt_condition(), f.get_condition_order(a))[1],
        "cancel_condition_orders": lambda: f.cancel_condition_orders(
            a, c.futopt_condition().guid, FCM.Future),
        "trail_profit": c.futopt_trail,
        "get_trail_order": lambda: (c.futopt_trail(), f.get_trail_order(a))[1],
        "get_trail_history": lambda: (c.futopt_trail(),
                                      f.get_trail_history(a, day(-1), day(1)))[1],
        "get_condition_order_by_id": lambda: f.get_condition_order_by_id(
            a, c.futopt_condition().guid, FCM.Future),
    }, a


def accounting_calls(c):
    acc, a = c.sdk.accounting, c.stock
    return {
        "unrealized_gains_and_loses": lambda: acc.unrealized_gains_and_loses(a),
        "realized_gains_and_loses": lambda: acc.realized_gains_and_loses(a),
        "realized_gains_and_loses_summary": lambda: acc.realized_gains_and_loses_summary(a),
        "query_settlement": lambda: acc.query_settlement(a, "3d"),
        "maintenance": lambda: acc.maintenance(a),
        "inventories": lambda: acc.inventories(a),
        "bank_remain": lambda: acc.bank_remain(a),
    }, a


def futopt_accounting_calls(c):
    acc, a = c.sdk.futopt_accounting, c.futopt
    return {
        "query_margin_equity": lambda: acc.query_margin_equity(a),
        "close_position_record": lambda: acc.close_position_record(a, day(-7), day()),
        "query_hybrid_position": lambda: acc.query_hybrid_position(a),
        "query_single_position": lambda: acc.query_single_position(a),
    }, a


def public_methods(cls):
    """The class's own methods (not its attributes), in table order."""
    return [name for name, value in cls.__dict__.items()
            if not name.startswith("__") and callable(value)]


def faults(what, result, account):
    """What is wrong with one call's result: a list of texts, empty when nothing is."""
    if type(result).__name__ != "CustomReturnType":  # the make_* builders, convert_symbol
        return [] if result is not None else [f"{what}: None"]
    if not result.is_success:
        return [f"{what}: failed with {result.message!r}"]
    data = result.data
    if not isinstance(data, list):
        return [] if data is not None else [f"{what}: no data"]
    if not data:
        return [f"{what}: an empty list"]
    return [f"{what}: a record of account {record.account!r}" for record in data
            if account is not None and isinstance(getattr(record, "account", None), str)
            and record.account != account.account]


@pytest.fixture
def calls(fake_broker, cert_fixtures, broker_ca, monkeypatch):
    with FakeMarketData(broker_ca) as marketdata:
        monkeypatch.setenv("ZELTO_MARKETDATA_REST_URL", marketdata.rest_url)
        fake_broker.scenario.marketdata = marketdata
        fx = cert_fixtures["legacy"]
        sdk = z.CoreSDK(fake_broker.url)
        result = sdk.login(fx.personal_id, PASSWORD, str(fx.path), fx.password)
        assert result.is_success, result.message
        yield Calls(sdk, result.data)
        del sdk
        gc.collect()


def test_every_method_of_the_sub_objects_succeeds_with_records(calls):
    tables = [(type(calls.sdk.stock), stock_calls), (type(calls.sdk.futopt), futopt_calls),
              (type(calls.sdk.accounting), accounting_calls),
              (type(calls.sdk.futopt_accounting), futopt_accounting_calls)]
    found = []
    for cls, table in tables:
        methods, account = table(calls)
        assert sorted(public_methods(cls)) == sorted(methods), cls.__name__
        for name in public_methods(cls):
            found += faults(f"{cls.__name__}.{name}", methods[name](), account)
    assert found == [], "\n".join(found)


def test_every_method_of_core_sdk_succeeds(calls, fake_broker, cert_fixtures, tmp_path):
    sdk, fx = calls.sdk, cert_fixtures["legacy"]
    (tmp_path / "dma_setting.json").write_text("{}")  # as the README shows it
    dma = z.CoreSDK(fake_broker.url)
    setters = {name: (lambda name=name: getattr(sdk, name)(lambda *args: None))
               for name in public_methods(z.CoreSDK) if name.startswith("set_on_")}
    methods = {
        **setters,
        "recover_event_data": sdk.recover_event_data,
        "exchange_realtime_token": sdk.exchange_realtime_token,
        "logout": sdk.logout,
        "login": lambda: sdk.login(fx.personal_id, PASSWORD, str(fx.path), fx.password),
        "dma_login": lambda: dma.dma_login(fx.personal_id, PASSWORD),
    }
    assert sorted(public_methods(z.CoreSDK)) == sorted(methods)
    for name in setters:
        assert methods[name]() is None, name
    assert faults("recover_event_data", sdk.recover_event_data(), None) == []
    token = sdk.exchange_realtime_token()
    assert isinstance(token, str) and token.startswith("token-for-"), token
    assert sdk.logout() is True
    for name in ("login", "dma_login"):
        result = methods[name]()
        assert faults(name, result, None) == []
        assert {a.account_type for a in result.data} == {"stock", "futopt"}, name


def help_commands(section):
    """The JSON commands that the broker's --help shows in `section`, each joined from its
    wrapped lines."""
    shown = subprocess.run([sys.executable, "-m", "fake_broker", "--help"], text=True,
                           capture_output=True, check=True,
                           env=dict(os.environ, PYTHONPATH=str(ROOT / "tools"))).stdout
    text = shown[shown.index(section):]
    commands, pending = [], None
    for line in text.splitlines():
        line = line.strip()
        if pending is None and not line.startswith('{"cmd"'):
            continue
        pending = line if pending is None else pending + line
        try:
            commands.append(json.loads(pending))
            pending = None
        except ValueError:
            pass
    return commands


def test_command_line_broker_serves_the_token_and_its_reply_examples_hold(tmp_path,
                                                                          monkeypatch):
    with Cli("--workdir", str(tmp_path / "broker")) as cli:
        start = cli.start
        monkeypatch.setenv("SSL_CERT_FILE", start["ca"])
        monkeypatch.setenv("ZELTO_MARKETDATA_REST_URL", start["marketdata_url"])
        sdk = z.CoreSDK(start["url"])
        assert sdk.login(start["personal_id"], PASSWORD, start["certs"]["legacy"],
                         start["cert_password"]).is_success
        assert sdk.exchange_realtime_token().startswith("token-for-")

        refusal, one_record = help_commands("reply bodies (")
        assert cli(**refusal) == {"ok": True}
        result = sdk.recover_event_data()
        assert (result.is_success, result.message) == (False, "系統忙碌")
        assert cli(**one_record) == {"ok": True}
        result = sdk.recover_event_data()
        assert [(r.branch_no, r.account, r.account_type, r.recover_type, r.recover_count)
                for r in result.data] == [("6460", "9801234", "stock", "order", 3)]
        sdk.logout()
        assert cli(cmd="quit") == {"ok": True}
        assert cli.proc.wait(10) == 0
